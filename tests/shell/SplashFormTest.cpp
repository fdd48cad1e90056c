#include "shell/SplashForm.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rw;

TEST(SplashForm, StatusTextsShowTheSquaresOneByOne) {
    SplashForm splash;
    EXPECT_EQ(splash.StatusText(), " Initialising...");
    for (int i = 0; i < SplashForm::ProgressSquares; ++i) EXPECT_FALSE(splash.IsSquareVisible(i));

    for (int n = 1; n <= 9; ++n) {
        splash.SetStatus(QString("step %1").arg(n));
        EXPECT_EQ(splash.StatusText(), QString(" step %1").arg(n));
        for (int i = 0; i < SplashForm::ProgressSquares; ++i)
            EXPECT_EQ(splash.IsSquareVisible(i), i < n) << "after " << n << ", square " << i;
    }
    for (int n = 10; n <= 14; ++n) splash.SetStatus("more");
    EXPECT_EQ(splash.NextSquare(), 11) << "the last square stays the current one";
    EXPECT_TRUE(splash.IsSquareVisible(11));

    splash.HideProgress();
    for (int i = 0; i < SplashForm::ProgressSquares; ++i) EXPECT_FALSE(splash.IsSquareVisible(i));
    EXPECT_EQ(splash.size(), QSize(318, 220)) << "4770 x 3300 twips";
}

// A box asked during start-up comes above the splash, which stays on top of every other
// window: the splash is out of the way while the box is open, and back once it is
// answered, unless start-up closed it meanwhile.
TEST(SplashForm, StepsAsideWhileABoxIsOpen) {
    for (const bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "closed while the box was open" : "box answered");
        SplashForm splash;
        splash.show();
        bool hiddenWhileAsked = false;
        QMessageBox box(QMessageBox::Question, "Rigwright", "Restore?",
                        QMessageBox::Yes | QMessageBox::No);
        QTimer::singleShot(0, &box, [&] {
            hiddenWhileAsked = !splash.isVisible();
            if (closedMeanwhile) splash.close();
            box.button(QMessageBox::Yes)->click();
        });
        box.exec();
        EXPECT_TRUE(hiddenWhileAsked) << "the box is not covered by the splash";
        EXPECT_EQ(splash.isVisible(), !closedMeanwhile);
    }
}
