#include "platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace rw {

namespace {

using Clock = std::chrono::steady_clock;

// The queue of listeners that have not accepted yet; as a local server has always had.
constexpr int ListenBacklog = 50;
// How often a full listener queue is tried again while connecting.
constexpr int ConnectRetryMs = 10;

constexpr Clock::time_point Never = Clock::time_point::max();

Clock::time_point DeadlineIn(int timeoutMs) {
    return timeoutMs < 0 ? Never : Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Whole milliseconds left until deadline, rounded up so that a wait never ends early;
// NoTimeLimit for no deadline.
int MsLeft(Clock::time_point deadline) {
    if (deadline == Never) return NoTimeLimit;
    const auto left = deadline - Clock::now();
    return left <= Clock::duration::zero()
               ? 0
               : int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// False when path, with its terminating zero, doesn't fit in a socket address.
bool Address(const char* path, sockaddr_un& address) {
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof address.sun_path) return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, length + 1);
    return true;
}

Descriptor NewSocket() {
    return Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// Until fd is ready for events, an error or a hang-up; false when deadline passes first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, MsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool WouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

} // namespace

Descriptor ConnectLocal(const char* path, int timeoutMs, bool* busy) {
    if (busy) *busy = false;
    sockaddr_un address;
    if (!Address(path, address)) return {};
    Descriptor fd = NewSocket();
    if (!fd.Open()) return {};
    // A local connect never waits half-way: it is made, refused, or finds the
    // listener's queue full (EAGAIN), which is tried again until the deadline.
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    for (;;) {
        if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        if (errno == EINTR) continue;
        if (!WouldBlock()) return {};
        if (MsLeft(deadline) == 0) {
            if (busy) *busy = true;
            return {};
        }
        const int left = MsLeft(deadline);
        poll(nullptr, 0, left < 0 ? ConnectRetryMs : std::min(ConnectRetryMs, left));
    }
}

Descriptor ListenLocal(const char* path) {
    sockaddr_un address;
    if (!Address(path, address)) return {};
    Descriptor fd = NewSocket();
    // On Linux the socket file takes the mode of the socket itself, less the umask: set
    // before bind, nobody else can connect from the moment the file exists.
    if (!fd.Open() || fchmod(fd.Get(), S_IRUSR | S_IWUSR) != 0 ||
        bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    if (listen(fd.Get(), ListenBacklog) != 0) {
        unlink(path);
        return {};
    }
    return fd;
}

Descriptor AcceptLocal(int listener, bool& exhausted) {
    exhausted = false;
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return Descriptor(fd);
        // A peer that left while it waited is passed over.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        exhausted = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
        return {};
    }
}

bool PeerIsSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool SendAll(int fd, const char* data, std::size_t size, int timeoutMs) {
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    while (size > 0) {
        const long sent = SendWhatFits(fd, data, size);
        if (sent < 0 || (sent == 0 && !WaitFor(fd, POLLOUT, deadline))) return false;
        data += sent;
        size -= std::size_t(sent);
    }
    return true;
}

long SendWhatFits(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent >= 0) return long(sent);
        if (errno == EINTR) continue;
        return WouldBlock() ? 0 : -1;
    }
}

bool ReceiveAll(int fd, char* data, std::size_t size, int timeoutMs) {
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    while (size > 0) {
        const long got = ReceiveWaiting(fd, data, size);
        if (got < 0 || (got == 0 && !WaitFor(fd, POLLIN, deadline))) return false;
        data += got;
        size -= std::size_t(got);
    }
    return true;
}

PeerEnd PeerEndOf(int fd) {
    char dropped[256];
    for (;;) {
        const ssize_t got = recv(fd, dropped, sizeof dropped, 0);
        if (got > 0) continue;
        if (got == 0) return PeerEnd::LeftHavingRead;
        if (errno == EINTR) continue;
        return WouldBlock() ? PeerEnd::Here : PeerEnd::LeftUnread;
    }
}

long ReceiveOrEnd(int fd, char* data, std::size_t size, PeerEnd& end) {
    end = PeerEnd::Here;
    for (;;) {
        const ssize_t got = recv(fd, data, size, 0);
        if (got > 0) return long(got);
        if (got == 0) {
            end = PeerEnd::LeftHavingRead;
            return -1;
        }
        if (errno == EINTR) continue;
        if (WouldBlock()) return 0;
        end = PeerEnd::LeftUnread;
        return -1;
    }
}

long ReceiveWaiting(int fd, char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = recv(fd, data, size, 0);
        if (got > 0) return long(got);
        if (got == 0) return -1;
        if (errno == EINTR) continue;
        return WouldBlock() ? 0 : -1;
    }
}

} // namespace rw
