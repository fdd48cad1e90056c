#pragma once
// AF_UNIX stream sockets on a socket file, for the single-instance hand-over. Plain
// system calls rather than a network library, so that start-up loads no more than it
// needs. Every socket made here is non-blocking and closed on exec; the waiting calls
// wait with poll(), restart after a signal and carry on over partial reads and writes;
// no call raises SIGPIPE.

#include <cstddef>

namespace rw {

// A file descriptor that is closed with it.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1);

  private:
    int fd_ = -1;
};

// Connected to the listener at path; invalid when the path is too long for a socket
// address, nobody listens there, or the listener's queue stays full for timeoutMs.
FileDescriptor ConnectLocal(const char* path, int timeoutMs);

// Listening at path, in a socket file only this user may connect to whatever the
// umask; invalid when the path is too long or the file can't be made.
FileDescriptor ListenLocal(const char* path);

// The next waiting connection on listener, or invalid when none waits.
FileDescriptor AcceptLocal(int listener);

// The peer runs as this process's effective user.
bool PeerIsSameUser(int fd);

// All of data sent within timeoutMs.
bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs);

// Exactly size bytes received within timeoutMs; false too when the peer leaves first.
bool ReceiveAll(int fd, char* data, std::size_t size, int timeoutMs);

// What has arrived, up to size bytes, without waiting: the count read, 0 when nothing
// waits, -1 when the peer has left or the socket failed.
long ReceiveWaiting(int fd, char* data, std::size_t size);

} // namespace rw
