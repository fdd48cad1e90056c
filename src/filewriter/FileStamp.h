#pragma once
// What a file on disk is and how it stood when a window read or saved it: enough to
// tell the same file from another one, and a file written since from the one read.

#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace rw {

struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0; // the last change of its content, in nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// The time of a file's last change of content, in nanoseconds.
int64_t ModifiedNs(const struct stat& st);

// The stamp of the file at path, following links; exists is false when there is none.
FileStamp ReadFileStamp(const std::string& path);
// The stamp of an open file.
FileStamp ReadFileStamp(int fd);
// The stamp of the file st was asked of.
FileStamp StampOf(const struct stat& st);

// True when the file now is not the one known: gone, another file, or of another size or
// time (another program wrote, replaced or removed it). False without a known stamp.
bool ChangedSince(const FileStamp& known, const FileStamp& now);

// Where path leads once its links are followed, as an absolute path, when that is not
// path itself (a link, or a folder of its path that is one); empty where path names a
// file of its own. For telling the user; a save follows links by its own rule.
std::string LeadsTo(const std::string& path);

// True when both paths name one file: the same file on disk (through links too), or,
// where either is not there, the same absolute path.
bool SameFile(const std::string& a, const std::string& b);

} // namespace rw
