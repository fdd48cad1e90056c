#pragma once
// Small files a program keeps for itself (settings, marks, lists) in folders someone
// else may control, such as another user's home when run by root: read and written
// without following a link at the last step, never opening a FIFO or a device (a read
// that would hang, a write that would replace it), and a file replaced keeps its owner,
// group and mode. A new file is made as the kernel makes one in that folder (0666
// through the umask and the folder's default access list).

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

enum class OwnFileFault {
    None,
    Missing,
    NotRegular, // a link, FIFO, device or folder
    TooLarge,   // bytes holds the first limit bytes
    Failed,     // error holds errno
};

struct OwnFileRead {
    OwnFileFault fault = OwnFileFault::None;
    int error = 0;
    std::string bytes;
};

// The whole of path, when it is a regular file of at most limit bytes.
OwnFileRead ReadOwnFile(const std::string& path, std::size_t limit);

enum class OwnFileFlush { ToDisk, NoFlush };

struct OwnFileWrite {
    OwnFileFault fault = OwnFileFault::None; // NotRegular or Failed, never Missing
    int error = 0;
    explicit operator bool() const { return fault == OwnFileFault::None; }
};

// bytes as the whole content of path, by a new file in its folder renamed over it, so a
// reader sees the old content or the new: the file a save makes, with the same work
// files, list and system calls (filewriter/SafeFileWrite.h), so a killed write leaves
// nothing the next one does not remove. Refused where path is there but is not a
// regular file, and (EPERM) where a file renamed over it would not be what it was:
// another owner or group this user can't give, other hard links, a folder that keeps
// every name (append-only).
OwnFileWrite WriteOwnFile(const std::string& path, std::string_view bytes,
                          OwnFileFlush flush = OwnFileFlush::ToDisk);

} // namespace rw
