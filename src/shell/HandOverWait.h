#pragma once
// A start hands over to the program that holds the instance socket and waits until that
// program takes it. A program that does not (still starting, showing a box of its own,
// stopped, or kept busy by other connections) would keep the start waiting with nothing
// shown: the user is told, and may give up.

#include <memory>

#include <QElapsedTimer>

class QMessageBox;

namespace rw {

// How long a start waits on the program before it tells the user.
constexpr int AnswerPatienceMs = 3000;

// One start's wait, over every try it makes: after patienceMs a box says why the start
// waits, and stays until this goes or the user gives up.
class HandOverWait {
  public:
    explicit HandOverWait(int patienceMs = AnswerPatienceMs);
    ~HandOverWait();
    HandOverWait(const HandOverWait&) = delete;
    HandOverWait& operator=(const HandOverWait&) = delete;

    // Until fd is ready for events (as poll takes them) or timeoutMs has passed (no limit
    // when below 0; fd below 0 for a pause alone); false once the user gave up.
    bool operator()(int fd, short events, int timeoutMs);

  private:
    bool WaitTelling(int fd, short events, int timeoutMs);

    int patienceMs_;
    QElapsedTimer waited_;
    std::unique_ptr<QMessageBox> box_;
    bool gaveUp_ = false;
};

} // namespace rw
