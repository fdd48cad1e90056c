/*
 * Gives a descriptor one owner at a time: copying is deleted, and a move leaves -1 in the source,
 * so its destructor closes nothing.
 */
#pragma once
// An open file descriptor, closed when it goes out of scope.

#include <utility>

#include <unistd.h>

namespace rw {

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    // fd must not be the number already held, which would be closed and then kept.
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

} // namespace rw
