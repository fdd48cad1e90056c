/*
 * Finds, describes and removes the old content kept for a file whose save did not complete. Copies
 * come from two places: tagged files under the work names beside the target, and entries in the
 * save record. Both searches append to one list, which RemoveKeptCopies later takes to delete the
 * files and their entries. Looking is not free of effects, since entries that no longer match
 * their file are dropped on the way.
 */
#include "patchdata/KeptCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "patchdata/DocumentFile.h"
#include "patchdata/SaveRecord.h"
#include "patchdata/WorkFile.h"
#include "patchdata/WorkTags.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// The tagged copies beside target, under the names its work files take.
void Beside(const fs::path& target, const BesideTarget& beside, std::vector<KeptCopy>& out) {
    const std::string name = target.filename().string();
    for (const fs::path& path : beside.workNames) {
        struct stat st {};
        // Looked at before opening, so a link, pipe or device under the name is left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The name may change hands after the check above: O_NOFOLLOW refuses a link, and
        // O_NONBLOCK keeps a pipe from holding up the open.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // The tag must name this target, and the size is taken again from the file actually
        // opened.
        if (TagOf(fd, kKeptTag, name) == Tag::Ours && ::fstat(fd, &st) == 0)
            out.push_back({path, int64_t(st.st_size), {}});
        ::close(fd);
    }
}

// The recorded copies: each still as it was when it was kept (else it is another file
// now, no longer the program's to tell of or remove).
void Recorded(const fs::path& target, std::vector<KeptCopy>& out) {
    for (const RecordEntry& e : RecordsFor(SaveKey(target))) {
        if (e.kind != RecordKind::Kept) continue;
        struct stat st {};
        // Size and modification time must both match. On a mismatch only the entry goes; the file
        // stays.
        if (::lstat(e.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == e.size &&
            ModifiedNs(st) == e.timeNs)
            out.push_back({e.file, e.size, e.entry});
        else
            DropRecord(e.entry);
    }
}

} // namespace

std::vector<KeptCopy> KeptCopiesOf(const fs::path& target, const BesideTarget& beside) {
    std::vector<KeptCopy> out;
    // Without tags a copy beside the file can't be told from a stranger's, so only the record is
    // asked.
    if (beside.tags) Beside(target, beside, out);
    Recorded(target, out);
    return out;
}

std::vector<KeptCopy> OldContentKeptFor(const std::string& path) {
    const auto target = SaveTarget(path);
    // A path with no save target gives the same empty list as a file with no copies.
    return target ? KeptCopiesOf(*target, LookBeside(*target)) : std::vector<KeptCopy>{};
}

void RemoveKeptCopies(const std::vector<KeptCopy>& copies) {
    for (const KeptCopy& copy : copies) {
        ::unlink(copy.path.c_str());
        // The entry goes after the file. If the program stops between the two, the next look finds
        // the file gone and drops the entry.
        DropRecord(copy.record);
    }
}

std::string KeptCopyText(const std::string& title, const KeptCopy& copy) {
    // The size is the one taken when the copy was found; nothing is read from disk here.
    return title + ": a save of this file did not complete. What the file held before it, " +
           SizeInWords(uint64_t(copy.size)) + ", is kept in\r\n" + copy.path.string() +
           "\r\nThe file itself may be incomplete.\r\nRestore: put the kept content back into " +
           title +
           " and open it.\r\nOpen Backup: open the kept content in a window of its own.\r\n"
           "Open As It Is: open " +
           title + " as it stands.\r\nThe kept content stays until " + title + " is next saved.";
}

} // namespace rw
