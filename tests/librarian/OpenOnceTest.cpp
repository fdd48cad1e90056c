// A file open in a window is never open in a second one: opening it again, under any
// of its names, brings that window forward.
#include "WindowFixture.h"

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

} // namespace rw
