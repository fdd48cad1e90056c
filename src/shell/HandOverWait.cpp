/*
 * Waits in two phases: a plain blocking poll while the patience lasts, then an event loop with a
 * box on screen. The patience clock starts with the object and runs on across calls, while the
 * timeout is measured anew in each call. Once the box is up, later calls go straight to the event
 * loop.
 */
#include "shell/HandOverWait.h"

#include <poll.h>

#include <algorithm>

#include <QEventLoop>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/MessageBox.h"

namespace rw {

namespace {

// Milliseconds left of timeoutMs after elapsedMs; below 0 for no limit.
int Left(int timeoutMs, qint64 elapsedMs) {
    return timeoutMs < 0 ? -1 : int(std::max<qint64>(0, timeoutMs - elapsedMs));
}

} // namespace

HandOverWait::HandOverWait(int patienceMs) : patienceMs_(patienceMs) {
    waited_.start();
}

// Defined here because unique_ptr needs the complete QMessageBox to delete it.
HandOverWait::~HandOverWait() = default;

bool HandOverWait::operator()(int fd, short events, int timeoutMs) {
    if (gaveUp_) return false;
    QElapsedTimer now;
    now.start();
    if (!box_) {
        // Until the user is told, nothing else of the program runs.
        const int untilTold = Left(patienceMs_, waited_.elapsed());
        // poll skips a negative fd, so the same call also serves as a plain pause.
        pollfd ready{fd, events, 0};
        // The box comes up only when the patience ends before this call's limit. With 2900 of 3000
        // ms used and a timeout of 500, poll waits 100 and WaitTelling gets the other 400.
        if (poll(&ready, 1, timeoutMs < 0 ? untilTold : std::min(untilTold, timeoutMs)) != 0 ||
            waited_.elapsed() < patienceMs_ || Left(timeoutMs, now.elapsed()) == 0)
            return true;
        const Message why{"Rigwright is already running but does not answer yet.\r\n"
                          "This start hands over to it as soon as it does; Cancel ends this start.",
                          MsgIcon::Information, MsgButtons::Ok, 0};
        box_.reset(BuildMessageBox(why, nullptr));
        box_->setStandardButtons(QMessageBox::Cancel);
        // The signal comes for the button and for closing the box alike, so either one gives up.
        QObject::connect(box_.get(), &QMessageBox::finished, [this] { gaveUp_ = true; });
        box_->show();
    }
    return WaitTelling(fd, events, Left(timeoutMs, now.elapsed()));
}

// An event loop lets the box repaint and take clicks, which poll would block. The fd, the timer or
// the closing box ends it, whichever comes first.
bool HandOverWait::WaitTelling(int fd, short events, int timeoutMs) {
    QEventLoop loop;
    std::unique_ptr<QSocketNotifier> ready;
    if (fd >= 0) {
        ready = std::make_unique<QSocketNotifier>(fd, events & POLLOUT ? QSocketNotifier::Write
                                                                       : QSocketNotifier::Read);
        QObject::connect(ready.get(), &QSocketNotifier::activated, &loop, [&loop] { loop.quit(); });
    }
    QTimer pause;
    pause.setSingleShot(true);
    QObject::connect(&pause, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0) pause.start(timeoutMs);
    QObject::connect(box_.get(), &QMessageBox::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return !gaveUp_;
}

} // namespace rw
