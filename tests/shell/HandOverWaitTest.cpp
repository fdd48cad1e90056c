// A start whose hand-over the running program does not answer tells the user, and waits
// on until the answer comes or the user gives up.

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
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

TEST(HandOverWait, TheUserIsToldAndTheBoxGoesWithTheAnswerOrEndsTheWait) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the program answers" : "the user gives up");
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        const FileDescriptor start(pair[0]), program(pair[1]);
        QString told;
        QTimer::singleShot(100, [&] {
            QMessageBox* box = ShownBox();
            if (!box) return;
            told = box->text();
            if (answered) {
                ASSERT_EQ(write(program.Get(), "Y", 1), 1);
            } else {
                box->button(QMessageBox::Cancel)->click();
            }
        });
        EXPECT_EQ(WaitForAnswerTellingTheUser(start.Get()), answered);
        EXPECT_TRUE(told.startsWith("Rigwright is already running")) << told.toStdString();
        EXPECT_EQ(ShownBox(), nullptr) << "the box goes with the wait";
    }
}
