#pragma once
// The system calls the file writer changes files with, behind one interface, so that a
// test can end a save at any of them or play a file system that lacks a feature. The
// default passes each call straight to the kernel.

#include "filewriter/inner/Inside.h"

#include <chrono>
#include <cstddef>
#include <ctime>

#include <sys/types.h>

struct flock;

namespace rw {

class SystemCalls {
  public:
    virtual ~SystemCalls() = default;
    virtual int OpenAt(int dir, const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* bytes, std::size_t size);
    virtual int Sync(int fd);
    virtual int Truncate(int fd, off_t length);
    // Gives the unnamed file open at fd the name at dir/path, never over a name that is
    // there (EEXIST): through /proc, else by AT_EMPTY_PATH where the process may.
    virtual int LinkUnnamed(int fd, int dir, const char* path);
    // linkat between two names, never over a name that is there (EEXIST).
    virtual int Link(int fromDir, const char* from, int toDir, const char* to);
    // fcntl F_OFD_SETLK: takes the lock, or fails at once where another holds one.
    virtual int Lock(int fd, struct flock* lock);
    // renameat2: flags RENAME_NOREPLACE or RENAME_EXCHANGE, or 0.
    virtual int Rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
    virtual ssize_t ListAttributes(int fd, char* names, std::size_t size);
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size);
    virtual int SetAttribute(int fd, const char* name, const void* value, std::size_t size);
    virtual int RemoveAttribute(int fd, const char* name);
    virtual int ChangeMode(int fd, mode_t mode);
    // The time now, as the system clock has it (which may be wrong either way).
    virtual std::time_t Now() const;
    // How long a write in place waits for another save's lock on its file before it
    // says the file is in use.
    virtual std::chrono::milliseconds LockPatience() const;
};

// The calls the writer makes now.
SystemCalls& Sys();
// Makes the writer use calls (nullptr: the kernel's) until the next call of this.
void UseSystemCalls(SystemCalls* calls);

} // namespace rw
