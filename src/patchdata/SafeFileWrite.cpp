#include "patchdata/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "patchdata/FileAttributes.h"
#include "patchdata/FileCalls.h"
#include "patchdata/KeptCopies.h"
#include "patchdata/SaveRecord.h"
#include "patchdata/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

std::string Describe(const std::string& what, const fs::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
}

// A file that is there must be one this process may write (by its own rights, which
// is what opening it for writing would check): renaming over it needs only the
// folder's permission and would slip past a read-only file.
bool MayReplace(const fs::path& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Copies what is left of from to to, both at their positions.
bool CopyAll(int from, int to) {
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(to, std::span<const uint8_t>(chunk, static_cast<std::size_t>(n))))
            return false;
    }
}

// The file at fd, from its start, ends where the content written so far ends.
bool FillFromStart(int fd, const Fill& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ::ftruncate(fd, end) == 0 && ::fsync(fd) == 0;
}

// Gives the work file the target's owner and group, where this process may; false
// when the file renamed over the target would then be of another owner or group.
bool TakeOwnerAndGroup(int fd, const struct stat& old) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    if (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) return true;
    return ::fchown(fd, mine.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                    mine.st_gid == old.st_gid ? gid_t(-1) : old.st_gid) == 0;
}

// Whether the work file, renamed over the target, would be the same file to everyone:
// of its owner and group, with its permission bits and every extended attribute (its
// access control list among them), and the target has no other name.
bool TakesOverTheFile(int work, const fs::path& target, const struct stat& old) {
    return old.st_nlink == 1 && TakeOwnerAndGroup(work, old) &&
           ::fchmod(work, old.st_mode & 07777) == 0 && CopyAttributes(target, work);
}

// The new content in the work file, renamed over the target once it is on disk.
bool Replace(const fs::path& target, const WorkFile& work, const Fill& fill, int& err) {
    const bool ok =
        fill(work.fd) && ::fsync(work.fd) == 0 && ::rename(work.path.c_str(), target.c_str()) == 0;
    err = errno;
    if (!ok) return false;
    // The file is the target now; the tag only told a leftover from the user's files.
    Untag(work.fd);
    return true;
}

// The target's old content kept while the new goes over it: in the work file beside
// it, or where there is none, in the state folder.
class OldContent {
  public:
    OldContent(const fs::path& target, WorkFile* work) : target_(target), work_(work) {}

    // Copies the old content from file and makes sure of it on disk; errno on false.
    bool Keep(int file, const struct stat& old) {
        if (work_) {
            fd_ = work_->fd;
            path_ = work_->path;
            // Those who may read the file may read its old content beside it.
            ::fchmod(fd_, old.st_mode & 0666);
            CopyAttributes(target_, fd_);
        } else {
            fd_ = MakeKeptFile(target_, int64_t(old.st_size), path_, record_);
            if (fd_ < 0) return false;
        }
        if (!CopyAll(file, fd_) || ::fsync(fd_) != 0) return false;
        if (work_) {
            SyncFolder(FolderOf(target_));
            if (MarkKept(*work_, target_)) return true;
            errno = EIO;
            return false;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return false;
        const std::string kept = AddRecord(
            {RecordKind::Kept, SaveKey(target_), path_, int64_t(st.st_size), ModifiedNs(st), {}});
        if (kept.empty()) {
            errno = EIO;
            return false;
        }
        DropRecord(record_);
        record_ = kept;
        return true;
    }

    // Writes the old content back over file; true when it is whole on disk again.
    bool PutBack(int file) const {
        return ::lseek(fd_, 0, SEEK_SET) == 0 &&
               FillFromStart(file, [this](int fd) { return CopyAll(fd_, fd); });
    }

    // Removes the copy, or keeps it for the user (and an open) to find.
    void End(bool remove) {
        if (work_) return EndWorkFile(*work_, remove);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!remove) return;
        if (!path_.empty()) ::unlink(path_.c_str());
        DropRecord(record_);
    }

    const fs::path& Path() const { return path_; }

  private:
    fs::path target_;
    WorkFile* work_;
    int fd_ = -1;
    fs::path path_;
    std::string record_;
};

std::string KeptIn(const fs::path& path) {
    return "\nIts old content is kept in \"" + path.string() + "\".";
}

// The new content written over the target itself, so that it stays the same file, its
// old content kept first (unless a save cut short before kept it already). A failure
// puts the old content back; error says why, and where the old content is when it is
// not back in the file.
bool Overwrite(const fs::path& target, WorkFile* work, const struct stat& old,
               const std::vector<KeptCopy>& earlier, const Fill& fill, int folderErr,
               std::string& error) {
    const int file = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) {
        error = Describe("Cannot save", target, errno);
        if (work) EndWorkFile(*work, true);
        return false;
    }
    bool ok = false;
    if (!earlier.empty()) {
        if (work) EndWorkFile(*work, true);
        ok = FillFromStart(file, fill);
        if (!ok) error = Describe("Cannot save", target, errno) + KeptIn(earlier.front().path);
    } else {
        OldContent kept(target, work);
        if (!kept.Keep(file, old)) {
            error = Describe("Cannot save", target, work ? errno : folderErr);
            kept.End(true);
        } else if ((ok = FillFromStart(file, fill))) {
            kept.End(true);
        } else {
            error = Describe("Cannot save", target, errno);
            const bool back = kept.PutBack(file);
            if (!back) error += KeptIn(kept.Path());
            kept.End(back);
        }
    }
    ::close(file);
    return ok;
}

bool SaveSafely(const std::string& path, const Fill& fill, int64_t newBytes, std::string& error) {
    const std::optional<fs::path> found = SaveTarget(path);
    if (!found || !MayReplace(*found)) {
        error = Describe("Cannot save", found ? *found : fs::path(path), errno);
        return false;
    }
    const fs::path& target = *found;
    const BesideTarget beside = LookBeside(target);
    RemoveLeftovers(target, beside);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Old content a save cut short kept aside: the only whole copy until this one ends.
    const std::vector<KeptCopy> earlier = KeptCopiesOf(target, beside);
    const int64_t most =
        newBytes < 0 ? -1 : std::max<int64_t>(newBytes, exists ? int64_t(old.st_size) : 0);
    WorkFile work = CreateWorkFile(target, beside.tags, most);
    bool ok = false;
    if (work.fd < 0) {
        // A file the user may write in a folder the user may not is written in place.
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM))
            ok = Overwrite(target, nullptr, old, earlier, fill, err, error);
        else
            error = Describe("Cannot save", target, err);
    } else if (exists && !TakesOverTheFile(work.fd, target, old)) {
        ok = Overwrite(target, &work, old, earlier, fill, 0, error);
    } else {
        int err = 0;
        ok = Replace(target, work, fill, err);
        // Renamed, the work file is the target.
        EndWorkFile(work, !ok);
        if (!ok) error = Describe("Cannot save", target, err);
    }
    if (!ok) return false;
    RemoveKeptCopies(earlier);
    // The rename is only durable once the folder itself is flushed.
    SyncFolder(FolderOf(target));
    return true;
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    return SaveSafely(
        path, [bytes](int fd) { return WriteAll(fd, bytes); }, int64_t(bytes.size()), error);
}

bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error) {
    const int source = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) {
        error = Describe("Cannot read", from, errno);
        return false;
    }
    struct stat st {};
    const int64_t size = ::fstat(source, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
    const bool ok = SaveSafely(
        path, [source](int fd) { return ::lseek(source, 0, SEEK_SET) == 0 && CopyAll(source, fd); },
        size, error);
    ::close(source);
    return ok;
}

} // namespace rw
