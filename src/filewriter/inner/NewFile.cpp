#include "filewriter/inner/NewFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "filewriter/inner/SystemCalls.h"
#include "filewriter/inner/WorkFiles.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// A folder where a name can be made but not removed or renamed (chattr +a): a work file
// given a name there would stay for good.
bool AppendOnly(int folder) {
    struct statx st {};
    return ::statx(folder, "", AT_EMPTY_PATH, 0, &st) == 0 &&
           (st.stx_attributes & STATX_ATTR_APPEND);
}

bool Flushed(int fd, Flush flush) {
    return flush == Flush::No || Sys().Sync(fd) == 0;
}

// One try at the new file, named as naming says.
bool TryNew(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
            const NewFileRights& rights, Naming naming, Flush flush, FileStamp& written) {
    const bool kernels = rights.kind == NewFileRights::AnyNewFile;
    WorkFile work(folder, folderPath);
    // Unnamed or at its name, a file gets the kernel's rights from the kernel itself.
    if (!work.Create(naming, name, kernels ? 0666 : 0600)) return false;
    KernelRights learnt;
    const bool learn = naming == Naming::Hidden && kernels;
    const bool named = (!learn || LearnKernelRights(folder, folderPath, name, learnt)) &&
                       (rights.kind != NewFileRights::Like || GiveLike(work.Fd(), rights)) &&
                       fill(work.Fd()) && Flushed(work.Fd(), flush) &&
                       (!learn || GiveKernelRights(work.Fd(), learnt)) && work.Place(name, false);
    if (named) written = ReadFileStamp(work.Fd());
    return named;
}

// Whether a file can't be made beside the target for want of rights there, where the
// target itself may still be written.
bool NoRightsBeside(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

enum class Replaced {
    Done,
    Failed,  // errno says why
    InPlace, // a file renamed over the target would differ from it
};

// One try at renaming the new content over the target, with everything it was.
Replaced TryReplace(const Target& target, const Fill& fill, Naming naming, Flush flush,
                    FileStamp& written) {
    const Place& place = target.place;
    WorkFile work(place.folder.Get(), place.path.parent_path());
    if (!work.Create(naming, place.name, 0600))
        return NoRightsBeside(errno) ? Replaced::InPlace : Replaced::Failed;
    if (!GiveOwner(work.Fd(), target.old.st_gid, target.old.st_uid)) return Replaced::InPlace;
    if (!fill(work.Fd()) || !Flushed(work.Fd(), flush)) return Replaced::Failed;
    // The mode and list last: while it is written, the file is the user's alone.
    if (!GiveAttributes(work.Fd(), target.file.Get(), target.old)) return Replaced::InPlace;
    if (!work.Place(place.name, true)) return Replaced::Failed;
    written = ReadFileStamp(work.Fd());
    return Replaced::Done;
}

} // namespace

bool MakeNewFile(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
                 const NewFileRights& rights, Flush flush, FileStamp* written) {
    const bool appendOnly = AppendOnly(folder);
    // ENOLINK: this way of naming is not taken here; the next is tried.
    for (const Naming naming : {Naming::Unnamed, Naming::Hidden, Naming::AtName}) {
        if (naming == Naming::Hidden && appendOnly) continue;
        FileStamp stamp;
        if (TryNew(folder, folderPath, name, fill, rights, naming, flush, stamp)) {
            if (written) *written = stamp;
            return true;
        }
        if (errno != ENOLINK) return false;
    }
    return false;
}

std::optional<SaveOutcome> WriteNewFile(const Target& target, const Fill& fill,
                                        const NewFileRights& rights, Flush flush) {
    const Place& place = target.place;
    Replaced result = Replaced::Failed;
    FileStamp written;
    if (!target.file.Open()) {
        if (MakeNewFile(place.folder.Get(), place.path.parent_path(), place.name, fill, rights,
                        flush, &written))
            result = Replaced::Done;
    } else if (target.links > 1 || AppendOnly(place.folder.Get())) {
        // A rename would part the file from its other names, or can't be made.
        result = Replaced::InPlace;
    } else {
        result = TryReplace(target, fill, Naming::Unnamed, flush, written);
        if (result == Replaced::Failed && errno == ENOLINK)
            result = TryReplace(target, fill, Naming::Hidden, flush, written);
    }
    if (result == Replaced::InPlace) return std::nullopt;
    const int err = result == Replaced::Done ? 0 : errno;
    // A folder that can't be flushed (some FUSE mounts) leaves the name as safe as the
    // file system keeps any.
    if (!err && flush == Flush::ToDisk) (void)SyncFolder(place.folder.Get());
    SaveOutcome out(err, place.path);
    out.stamp = written;
    return out;
}

} // namespace rw
