// A start whose hand-over the running program does not take tells the user, and waits on
// until the program takes it or the user gives up.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/LocalSocket.h"
#include "shell/HandOverWait.h"

using namespace rw;

namespace {

QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible()) return box;
    }
    return nullptr;
}

} // namespace

// The box comes only once the start has waited its patience, over however many tries,
// and then stays, one box, from one try to the next until the wait goes; Cancel ends this
// wait and every one after it.
TEST(HandOverWait, TheUserIsToldOnceThePatienceIsOverAndTheBoxStaysUntilTheWaitEnds) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the program answers" : "the user gives up");
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        const Descriptor start(pair[0]), program(pair[1]);
        auto wait = std::make_unique<HandOverWait>(500);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 250) {
            EXPECT_TRUE((*wait)(-1, 0, 20)) << "a pause between tries";
            ASSERT_EQ(ShownBox(), nullptr) << "not before the patience is over";
        }
        QMessageBox* box = nullptr;
        while (!box && waited.elapsed() < 2000) {
            EXPECT_TRUE((*wait)(-1, 0, 20));
            box = ShownBox();
        }
        ASSERT_NE(box, nullptr);
        EXPECT_GE(waited.elapsed(), 500);
        EXPECT_TRUE(box->text().startsWith("Rigwright is already running"))
            << box->text().toStdString();
        // A try waits on the answer under the same box.
        QTimer::singleShot(100, [&] {
            if (answered) {
                ASSERT_EQ(write(program.Get(), "Y", 1), 1);
            } else {
                box->button(QMessageBox::Cancel)->click();
            }
        });
        EXPECT_EQ((*wait)(start.Get(), POLLIN, -1), answered);
        EXPECT_EQ(ShownBox(), answered ? box : nullptr);
        EXPECT_EQ((*wait)(-1, 0, 20), answered) << "a start that gave up stays given up";
        wait.reset();
        EXPECT_EQ(ShownBox(), nullptr) << "the box goes with the wait";
    }
}
