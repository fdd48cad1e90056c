#pragma once
// The one Qt application object of a test program, made on first use.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace rw {

inline QCoreApplication& TestApp() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

// Runs the event loop until done() holds or the time is up; returns done().
template <class F> bool RunUntil(F done, int timeoutMs) {
    TestApp();
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

} // namespace rw
