// The whole program over JACK: a set is saved, then the unit is switched off and a patch
// played; the status bar shows the save's message and the sign of the missing output
// side by side, each readable, neither drawn over the other.

#include "JackProgram.h"
#include "shell/OpenDocument.h"
#include "shell/StatusPanel.h"

#include <QFile>
#include <QTest>

namespace rw {
namespace {

TEST_F(JackTest, TheSavesMessageAndTheSignOfTheUnitSwitchedOffAreBothReadable) {
    auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    Connect(*unit);
    mdi->resize(1280, 740);
    mdi->statusBar()->show();
    QTemporaryDir folder;
    const QString path = folder.filePath("live.syx");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const Bytes bytes = test::SetOf(FormatGT6, {{0, 0}, {0, 1}, {1, 2}});
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    OpenDocument(path, path, false, DocumentByName, false);
    SyxForm* set = OnlySet();
    ASSERT_NE(set, nullptr);
    mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().front());
    QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, set->CellCentre(0, 1));
    ASSERT_TRUE(QueuedArrived(*unit));

    const MessageHandler kept = SetMessageHandler([this](const Message& m) {
        boxes.push_back(m.text);
        return MsgAnswer::Yes;
    });
    mdi->Menus().mnuFileSave->trigger();
    SetMessageHandler(kept);
    unit.reset(); // switched off
    QTest::keyClick(set, Qt::Key_Space);

    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    const auto* saved = mdi->findChild<StatusPanel*>("SaveStatus");
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(saved, nullptr) << "the save's message has a panel of its own";
    ASSERT_TRUE(RunUntil([&] { return sign->isVisible(); }, 30000));
    EXPECT_TRUE(sign->text().startsWith("MIDI output port not there"))
        << sign->text().toStdString();
    EXPECT_EQ(saved->text(), "live.syx now holds 3 patches.");
    EXPECT_TRUE(saved->isVisible());
    EXPECT_FALSE(saved->geometry().intersects(sign->geometry()));
    EXPECT_EQ(sign->text(), sign->WholeText()) << "not cut";
    EXPECT_EQ(mdi->statusBar()->currentMessage(), "") << "nothing is painted across the bar";
    Shoot(mdi.get(), "save-and-unit-switched-off");
    CloseSets();
}

} // namespace
} // namespace rw
