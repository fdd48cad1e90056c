#include "platform/HelpWindow.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace rw;

// The pages CMake copies beside the program: one per topic (the messages', the
// windows' and a few more) and the contents, which leads to all of them.
TEST(HelpWindow, EveryTopicHasAPageReachedFromTheContents) {
    SetHelpFolder(QString(RIGWRIGHT_PROGRAM_DIR) + "/help");
    QFile contents(HelpContentsPage());
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString index = QString::fromUtf8(contents.readAll());
    HelpWindow window;
    for (int topic = 2000; topic <= 2024; ++topic) {
        EXPECT_TRUE(window.ShowPage(HelpTopicPage(topic))) << topic;
        EXPECT_EQ(QFileInfo(window.CurrentPage()).fileName(), QString("%1.html").arg(topic));
        EXPECT_TRUE(index.contains(QString("href=\"%1.html\"").arg(topic))) << topic;
    }
    EXPECT_FALSE(window.ShowPage(HelpTopicPage(1999)));
    EXPECT_EQ(QFileInfo(window.CurrentPage()).fileName(), "2024.html");
    SetHelpFolder({});
}
