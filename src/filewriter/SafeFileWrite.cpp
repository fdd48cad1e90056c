#include "filewriter/SafeFileWrite.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/BackupSearch.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FollowLinks.h"
#include "filewriter/inner/InPlace.h"
#include "filewriter/inner/NewFile.h"
#include "filewriter/inner/WorkFiles.h"

namespace rw {
namespace {

// Each step is its own unit's, taken once: the target found, a file of the
// save's own made to take its place, and where none can, the target written in place.
SaveOutcome SaveSafely(const std::string& path, const Fill& fill) {
    RemoveLeftovers();
    SweepBackups();
    const Target target = OpenTarget(path);
    if (target.error == ESTALE) return Conflicted(ESTALE, target);
    if (target.error) {
        SaveOutcome refused(target.error, target.place.path);
        refused.refusedLink = target.refused;
        return refused;
    }
    return WriteInPlaceWhereNeeded(target, fill, WriteNewFile(target, fill, {}));
}

} // namespace

SaveOutcome SaveBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return SaveSafely(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

SaveOutcome SaveCopy(int from, const std::string& path) {
    return SaveSafely(path, CopyOf(from));
}

SaveOutcome SaveNewCopy(int from, const std::string& path, int like) {
    NewFileRights rights{NewFileRights::Like, like < 0 ? from : like};
    if (::fstat(rights.like, &rights.likeStat) != 0) return {errno, path};
    RefusedLink refused;
    std::optional<Place> place = WalkTo(path, &refused);
    if (!place) {
        SaveOutcome out(errno, path);
        if (!refused.link.empty()) out.refusedLink = refused;
        return out;
    }
    // Never opened: a file that has the name, whenever it came, makes the link fail.
    Target target;
    target.place = std::move(*place);
    return *WriteNewFile(target, CopyOf(from), rights); // a new file is never written in place
}

} // namespace rw
