#pragma once
// AF_UNIX stream sockets on a socket file, for the single-instance hand-over. Plain
// system calls rather than a network library, so that start-up loads no more than it
// needs. Every socket made here is non-blocking and closed on exec; the waiting calls
// wait with poll(), restart after a signal and carry on over partial reads and writes;
// no call raises SIGPIPE.

#include <cstddef>

#include "filewriter/Descriptor.h"

namespace rw {

// Connected to the listener at path; invalid when the path is too long for a socket
// address, nobody listens there, or the listener's queue stays full for timeoutMs (busy,
// when given, then tells that last case: somebody listens).
Descriptor ConnectLocal(const char* path, int timeoutMs, bool* busy = nullptr);

// Listening at path, in a socket file only this user may connect to whatever the
// umask; invalid when the path is too long or the file can't be made.
Descriptor ListenLocal(const char* path);

// The next waiting connection on listener, or invalid when none waits or, as exhausted
// then tells, the process or the system has no descriptor or memory left for it.
Descriptor AcceptLocal(int listener, bool& exhausted);

// The peer runs as this process's effective user.
bool PeerIsSameUser(int fd);

// Waits of timeoutMs below 0 have no limit.
constexpr int NoTimeLimit = -1;

// All of data sent within timeoutMs.
bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs);

// What there is room for of data, without waiting: the count sent, 0 when there is no
// room, -1 when the peer has left or the socket failed.
long SendWhatFits(int fd, const char* data, std::size_t size);

// Exactly size bytes received within timeoutMs; false too when the peer leaves first.
bool ReceiveAll(int fd, char* data, std::size_t size, int timeoutMs);

enum class PeerEnd { Here, LeftHavingRead, LeftUnread };

// Whether the peer has left, and whether it had read everything sent to it when it did
// (a local peer that leaves with bytes unread resets the connection). What the peer sent
// meanwhile is read and dropped.
PeerEnd PeerEndOf(int fd);

// What has arrived, up to size bytes, without waiting: the count read, 0 when nothing
// waits, -1 when the peer has left or the socket failed.
long ReceiveWaiting(int fd, char* data, std::size_t size);

// The same, telling in end how the peer left when it returns -1 (a socket that failed
// counts as left unread); end is Here otherwise.
long ReceiveOrEnd(int fd, char* data, std::size_t size, PeerEnd& end);

} // namespace rw
