// A file open in a window is never open in a second one: opening it again, under any
// of its names, brings that window forward.
#include "../shell/DialogDriver.h"
#include "../shell/TestPrint.h"
#include "WindowFixture.h"

#include <QAction>

#include "shell/TextForm.h"

#include <unistd.h>

namespace rw {

class OpenOnceTest : public SyxFormTest {
  protected:
    int Windows() const { return int(mdi->Area()->subWindowList().size()); }
    static QMdiSubWindow* Frame(QWidget* w) {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }
    QWidget* Active() const {
        QMdiSubWindow* active = mdi->Area()->activeSubWindow();
        return active ? active->widget() : nullptr;
    }
};

TEST_F(OpenOnceTest, OpeningAFileThatIsOpenBringsItsWindowForward) {
    SyxForm* dup = Open("dup.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_NE(dup, nullptr);
    const std::string path = dir.filePath("dup.syx").toStdString();
    ASSERT_EQ(::symlink(path.c_str(), dir.filePath("link.syx").toStdString().c_str()), 0);
    ASSERT_EQ(::link(path.c_str(), dir.filePath("hard.syx").toStdString().c_str()), 0);
    QDir().mkdir(dir.filePath("sub"));
    const QString names[] = {dir.filePath("dup.syx"), dir.filePath("sub/../dup.syx"),
                             dir.filePath("link.syx"), dir.filePath("hard.syx")};
    for (const QString& name : names) {
        ASSERT_NE(Open("other.syx", SetOf(6, {{1, 0}})), dup);
        const int before = Windows();
        Frame(dup)->showMinimized();
        OpenDocument(name, name, false, DocumentByName, false);
        EXPECT_EQ(Windows(), before) << name.toStdString();
        EXPECT_EQ(Active(), dup) << name.toStdString();
        EXPECT_FALSE(Frame(dup)->isMinimized()) << name.toStdString();
        EXPECT_TRUE(boxes.empty()) << name.toStdString();
        EXPECT_EQ(BufferState, BufferIdle);
    }

    // A text is open once too.
    const QString notes = Write("notes.txt", Bytes{'h', 'i'});
    OpenDocument(notes, notes, false, DocumentByName, false);
    QWidget* text = Active();
    ASSERT_NE(qobject_cast<TextForm*>(text), nullptr);
    Open("third.syx", SetOf(6, {{2, 0}}));
    const int before = Windows();
    OpenDocument(notes, notes, false, DocumentByName, false);
    EXPECT_EQ(Windows(), before);
    EXPECT_EQ(Active(), text);
}

// Save As of one window onto the file another holds says which window holds it and asks;
// once it wrote the file, the other window takes it for its own no more: its next close
// asks to save what it shows, its next save asks for a name, and opening the file again
// brings forward the window that wrote it.
TEST_F(OpenOnceTest, ASaveOverAFileAnotherWindowHoldsAsksAndLeavesItToTheSaver) {
    Bytes thirty;
    for (int k = 0; k < 30; ++k) thirty = Join({thirty, SetOf(6, {{k / 4, k % 4}}, k + 1)});
    SyxForm* a = Open("A.syx", thirty);
    SyxForm* b = Open("B.syx", SetOf(6, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}));
    ASSERT_TRUE(a && b);
    const QString path = dir.filePath("A.syx");
    const auto saveBOverA = [&](MsgAnswer answer) {
        boxes.clear();
        answers = {answer};
        WhenShown<QFileDialog>([&](QFileDialog& d) { ChooseAndReplace(d, path); });
        mdi->Area()->setActiveSubWindow(Frame(b));
        mdi->Menus().mnuFileSaveAs->trigger();
    };
    const auto patchesInA = [&] {
        PatchSet set;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        const Bytes all(bytes.begin(), bytes.end());
        set.Load(path.toStdString(), &all, {});
        return set.Count();
    };

    saveBOverA(MsgAnswer::No);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "A.syx in " + dir.path() +
                                 " is open in the window \"Patch Set - A.syx\".\r\nSave over "
                                 "it all the same? The file then holds what this window shows, "
                                 "and \"Patch Set - A.syx\" keeps what it shows as unsaved, with "
                                 "no file of its own.\r\nNo saves nothing.");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(patchesInA(), 30);
    EXPECT_EQ(a->DiskFile(), path);
    EXPECT_EQ(b->Caption(), "Patch Set - B.syx");

    saveBOverA(MsgAnswer::Yes);
    EXPECT_EQ(patchesInA(), 5);
    EXPECT_EQ(b->Caption(), "Patch Set - A.syx");
    EXPECT_TRUE(a->DiskFile().isEmpty());
    EXPECT_NE(a->Caption(), "Patch Set - A.syx");
    EXPECT_TRUE(a->SaveStatus());
    EXPECT_EQ(a->Set().Count(), 30);

    OpenDocument(path, path, false, DocumentByName, false);
    EXPECT_EQ(Active(), b);
    boxes.clear();
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(Frame(a)->close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save " + a->Caption()) << "its 30 patches are in no file";
    EXPECT_EQ(patchesInA(), 5);
}

} // namespace rw
