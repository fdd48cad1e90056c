#include "filewriter/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "filewriter/Descriptor.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FollowLinks.h"
#include "filewriter/inner/NewFile.h"
#include "filewriter/inner/WorkFiles.h"

namespace rw {

namespace {

OwnFileWrite Failed() {
    return {OwnFileFault::Failed, errno};
}

} // namespace

OwnFileRead ReadOwnFile(const std::string& path, std::size_t limit) {
    OwnFileRead read;
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer, and is then
    // refused unread.
    const Descriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Open()) {
        read.error = errno;
        read.fault = errno == ENOENT  ? OwnFileFault::Missing
                     : errno == ELOOP ? OwnFileFault::NotRegular
                                      : OwnFileFault::Failed;
        return read;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        read.error = errno;
        read.fault = OwnFileFault::Failed;
        return read;
    }
    if (!S_ISREG(st.st_mode)) {
        read.fault = OwnFileFault::NotRegular;
        return read;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n =
            ::read(fd.Get(), chunk, std::min(sizeof chunk, limit + 1 - read.bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.error = errno;
            read.fault = OwnFileFault::Failed;
            read.bytes.clear();
            return read;
        }
        if (n == 0) break;
        read.bytes.append(chunk, std::size_t(n));
        if (read.bytes.size() > limit) {
            read.fault = OwnFileFault::TooLarge;
            read.bytes.resize(limit);
            return read;
        }
    }
    return read;
}

OwnFileWrite WriteOwnFile(const std::string& path, std::string_view bytes, OwnFileFlush flush) {
    RemoveLeftovers();
    // A link at the name is the name's own: refused below, never written through.
    std::optional<Place> place = WalkTo(path, nullptr, LastLink::Keep);
    if (!place) return Failed();
    Target target;
    target.place = std::move(*place);
    target.file = Descriptor(::openat(target.place.folder.Get(), target.place.name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.file.Open() && errno == ELOOP) return {OwnFileFault::NotRegular, 0};
    if (!target.file.Open() && errno != ENOENT) return Failed();
    if (target.file.Open()) {
        if (::fstat(target.file.Get(), &target.old) != 0) return Failed();
        if (!S_ISREG(target.old.st_mode)) return {OwnFileFault::NotRegular, 0};
        target.links = target.old.st_nlink;
    }
    // A new file, or one renamed over the old: whatever was put at the name meanwhile, a
    // link included, is replaced or makes the write fail, never written through.
    const std::optional<SaveOutcome> written = WriteNewFile(
        target, [bytes](int fd) { return WriteAll(fd, bytes); }, {},
        flush == OwnFileFlush::NoFlush ? Flush::No : Flush::ToDisk);
    // Where a file renamed over it would not be what it was (another owner, other names,
    // a folder that keeps every name), it is left as it is.
    if (!written) return {OwnFileFault::Failed, EPERM};
    if (!written->ok) return {OwnFileFault::Failed, written->error};
    return {};
}

} // namespace rw
