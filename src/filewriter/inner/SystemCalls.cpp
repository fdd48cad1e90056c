#include "filewriter/inner/SystemCalls.h"

#include <string>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw {
namespace {

SystemCalls kernel;
SystemCalls* current = &kernel;

} // namespace

int SystemCalls::OpenAt(int dir, const char* path, int flags, mode_t mode) {
    return ::openat(dir, path, flags, mode);
}

ssize_t SystemCalls::Write(int fd, const void* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

int SystemCalls::Sync(int fd) {
    return ::fsync(fd);
}

int SystemCalls::Truncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int SystemCalls::LinkUnnamed(int fd, int dir, const char* path) {
    // Through /proc, which needs no privilege (AT_EMPTY_PATH does).
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dir, path, AT_SYMLINK_FOLLOW) == 0) return 0;
    // Without /proc (a chroot, a sandbox): the call that needs CAP_DAC_READ_SEARCH.
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", dir, path, AT_EMPTY_PATH);
}

int SystemCalls::Link(int fromDir, const char* from, int toDir, const char* to) {
    return ::linkat(fromDir, from, toDir, to, 0);
}

int SystemCalls::Lock(int fd, struct flock* lock) {
    return ::fcntl(fd, F_OFD_SETLK, lock);
}

int SystemCalls::Rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return ::renameat2(fromDir, from, toDir, to, flags);
}

ssize_t SystemCalls::ListAttributes(int fd, char* names, std::size_t size) {
    return ::flistxattr(fd, names, size);
}

ssize_t SystemCalls::GetAttribute(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}

int SystemCalls::SetAttribute(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}

int SystemCalls::RemoveAttribute(int fd, const char* name) {
    return ::fremovexattr(fd, name);
}

int SystemCalls::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

std::time_t SystemCalls::Now() const {
    return ::time(nullptr);
}

std::chrono::milliseconds SystemCalls::LockPatience() const {
    // Longer than a save of a patch set takes on a slow stick, short enough that the user,
    // told the file is in use, may try again at once.
    return std::chrono::seconds(5);
}

SystemCalls& Sys() {
    return *current;
}

void UseSystemCalls(SystemCalls* calls) {
    current = calls ? calls : &kernel;
}

} // namespace rw
