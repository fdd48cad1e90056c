#include "patchdata/WorkFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw {
namespace {

namespace fs = std::filesystem;

// Marks a file this program writes before it becomes the target; its value is the
// target's name.
constexpr const char* kWorkTag = "user.rigwright.save";
constexpr std::size_t kRandomDigits = 12;

enum class Tag { Ours, None, NotTakenHere };

Tag TagOf(int fd, const std::string& targetName) {
    char value[512];
    const ssize_t n = ::fgetxattr(fd, kWorkTag, value, sizeof value);
    if (n < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) return Tag::NotTakenHere;
    const bool ours = n == static_cast<ssize_t>(targetName.size()) &&
                      std::memcmp(value, targetName.data(), targetName.size()) == 0;
    return ours ? Tag::Ours : Tag::None;
}

bool IsRandomName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kRandomDigits || name.compare(0, prefix.size(), prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

void RemoveLeftover(const fs::path& path, const std::string& targetName) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        const Tag tag = TagOf(fd, targetName);
        const bool ours = tag != Tag::None || st.st_size == 0;
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::close(fd);
}

// A new file at path, locked while this save runs and then tagged, so that whoever
// sees the tag also sees the lock; until it is tagged it is empty, which marks it as a
// leftover just as well. A folder that takes no tags gets the file untagged.
int MakeAt(const fs::path& path, const std::string& targetName) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fsetxattr(fd, kWorkTag, targetName.data(), targetName.size(), 0);
    return fd;
}

} // namespace

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

void RemoveLeftovers(const fs::path& target) {
    const std::string name = target.filename().string();
    const fs::path folder = FolderOf(target);
    RemoveLeftover(folder / ("." + name + ".save"), name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + name + ".";
    while (const dirent* entry = ::readdir(dir))
        if (IsRandomName(entry->d_name, prefix)) RemoveLeftover(folder / entry->d_name, name);
    ::closedir(dir);
}

int CreateWorkFile(const fs::path& target, fs::path& made) {
    const std::string name = target.filename().string();
    made = FolderOf(target) / ("." + name + ".save");
    const int fd = MakeAt(made, name);
    if (fd >= 0 || errno != EEXIST) return fd;
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        made = FolderOf(target) / ("." + name + suffix);
        const int other = MakeAt(made, name);
        if (other >= 0 || errno != EEXIST) return other;
    }
    errno = EEXIST;
    return -1;
}

void Untag(int fd) {
    ::fremovexattr(fd, kWorkTag);
}

} // namespace rw
