#include "patchdata/WorkFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "patchdata/SaveRecord.h"
#include "patchdata/WorkTags.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRandomDigits = 12;
// As many links as the system itself follows before it gives up on a path.
constexpr int kMaxLinks = 40;
// A file system without tags may keep times to 2 s (FAT), rounded down.
constexpr int64_t kCoarsestTimeNs = 2'000'000'000;

bool IsRandomName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kRandomDigits || name.compare(0, prefix.size(), prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

} // namespace

BesideTarget LookBeside(const fs::path& target) {
    const std::string name = target.filename().string();
    const fs::path folder = FolderOf(target);
    BesideTarget beside{FolderTakesTags(folder), {folder / ("." + name + ".save")}};
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return beside;
    const std::string prefix = "." + name + ".";
    while (const dirent* entry = ::readdir(dir))
        if (IsRandomName(entry->d_name, prefix)) beside.workNames.push_back(folder / entry->d_name);
    ::closedir(dir);
    return beside;
}

namespace {

// Opens a plain file with one name at path, without following a link or waiting.
int OpenPlain(const fs::path& path, struct stat& st) {
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the file open at fd when no running save holds it.
void RemoveUnheld(int fd, const fs::path& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
}

void RemoveTagged(const fs::path& path, const std::string& targetName) {
    struct stat st {};
    const int fd = OpenPlain(path, st);
    if (fd < 0) return;
    const bool work = TagOf(fd, kWorkTag, targetName) == Tag::Ours;
    const bool kept = TagOf(fd, kKeptTag, targetName) == Tag::Ours;
    // A save killed between the open and the tag leaves its file empty.
    const bool empty = st.st_size == 0;
    if (!kept && (work || empty)) RemoveUnheld(fd, path);
    ::close(fd);
}

// A file the record lists as a work file (where the folder takes no tags, or old content
// not yet whole in the state folder) is removed when it is still what that save could
// have left.
void RemoveRecorded(const fs::path& target) {
    const std::vector<RecordEntry> entries = RecordsFor(SaveKey(target));
    for (const RecordEntry& e : entries) {
        if (e.kind != RecordKind::Work) continue;
        bool keptToo = false;
        for (const RecordEntry& k : entries)
            keptToo |= k.kind == RecordKind::Kept && k.file == e.file;
        struct stat st {};
        const int fd = keptToo ? -1 : OpenPlain(e.file, st);
        if (fd >= 0) {
            const bool its = ModifiedNs(st) >= e.timeNs - kCoarsestTimeNs &&
                             (e.size < 0 || st.st_size <= e.size);
            if (its && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd); // a save that runs now: its entry stays
                continue;
            }
            if (its) ::unlink(e.file.c_str());
            ::close(fd);
        }
        DropRecord(e.entry);
    }
}

// A new file at path, locked while this save runs and then tagged, so that whoever
// sees the tag also sees the lock; until it is tagged it is empty, which marks it as a
// leftover just as well. Where the folder takes no tags it is recorded first.
WorkFile MakeAt(const fs::path& path, const fs::path& target, bool tags, int64_t mostBytes) {
    WorkFile work;
    work.path = path;
    if (!tags)
        work.record = AddRecord({RecordKind::Work, SaveKey(target), path, mostBytes, NowNs(), {}});
    work.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (work.fd < 0) {
        const int err = errno;
        DropRecord(work.record);
        errno = err;
        return work;
    }
    ::flock(work.fd, LOCK_EX | LOCK_NB);
    const std::string name = target.filename().string();
    work.tagged = tags && ::fsetxattr(work.fd, kWorkTag, name.data(), name.size(), 0) == 0;
    return work;
}

} // namespace

std::optional<fs::path> SaveTarget(const std::string& path) {
    fs::path at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(at, ec)) return at;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return at;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    errno = ELOOP;
    return std::nullopt;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

void RemoveLeftovers(const fs::path& target, const BesideTarget& beside) {
    const std::string name = target.filename().string();
    if (beside.tags)
        for (const fs::path& path : beside.workNames) RemoveTagged(path, name);
    // Where the folder takes no tags, and in the state folder.
    RemoveRecorded(target);
}

WorkFile CreateWorkFile(const fs::path& target, bool tags, int64_t mostBytes) {
    const std::string name = target.filename().string();
    WorkFile work = MakeAt(FolderOf(target) / ("." + name + ".save"), target, tags, mostBytes);
    if (work.fd >= 0 || errno != EEXIST) return work;
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        work = MakeAt(FolderOf(target) / ("." + name + suffix), target, tags, mostBytes);
        if (work.fd >= 0 || errno != EEXIST) return work;
    }
    errno = EEXIST;
    return work;
}

bool MarkKept(WorkFile& work, const fs::path& target) {
    work.kept = true;
    if (work.tagged) {
        const std::string name = target.filename().string();
        ::fsetxattr(work.fd, kKeptTag, name.data(), name.size(), 0);
        return TagOf(work.fd, kKeptTag, name) == Tag::Ours &&
               ::fremovexattr(work.fd, kWorkTag) == 0;
    }
    if (work.record.empty()) return true; // marked by nothing, so never taken for a leftover
    struct stat st {};
    if (::fstat(work.fd, &st) != 0) return false;
    const std::string kept = AddRecord(
        {RecordKind::Kept, SaveKey(target), work.path, int64_t(st.st_size), ModifiedNs(st), {}});
    DropRecord(work.record);
    work.record = kept;
    return true;
}

void Untag(int fd) {
    ::fremovexattr(fd, kWorkTag);
}

void EndWorkFile(WorkFile& work, bool remove) {
    if (remove) ::unlink(work.path.c_str());
    if (remove || !work.kept) DropRecord(work.record);
    work.record.clear();
    if (work.fd >= 0) ::close(work.fd);
    work.fd = -1;
}

} // namespace rw
