// After File > Exit stops at a set that keeps its unsaved changes, the menus are those
// of the window still active, not those of no document.

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/RegistryStore.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"
#include "shell/SyxForms.h"

using namespace rw;

namespace {

// A set that, as a librarian window does, sets the menus for itself when active and
// for no document when it closes; a refusing one keeps itself open.
class Set : public QWidget, public IDocumentWindow {
  public:
    explicit Set(bool refuses) : refuses_(refuses) {}
    FormKind Kind() const override { return FormKind::Librarian; }
    void Activate() override { MainWindow()->CheckFileMenus(this, 6); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuses_) {
            CloseCancelled = true;
            return event->ignore();
        }
        MainWindow()->CheckFileMenus(MainWindow(), 0);
        event->accept();
    }

  private:
    bool refuses_;
};

TEST(RefusedExitTest, TheActiveWindowsMenusComeBack) {
    QTemporaryDir dir;
    RegistryStore store(dir.filePath("Rigwright.conf"));
    MDI mdi(store);
    mdi.show();
    QMdiSubWindow* kept = nullptr;
    QStringList keys;
    for (bool refuses : {true, false}) {
        auto* set = new Set(refuses);
        QMdiSubWindow* frame = mdi.Area()->addSubWindow(set);
        frame->show();
        keys << NextSyxKey();
        SyxForms.Add(keys.back(), set);
        if (refuses) kept = frame;
    }
    mdi.Area()->setActiveSubWindow(kept);
    ASSERT_TRUE(mdi.Menus().mnuFileSave->isEnabled());

    mdi.Menus().mnuFileExit->trigger();
    EXPECT_TRUE(mdi.isVisible()) << "the exit stopped";
    EXPECT_TRUE(mdi.Menus().mnuFileSave->isEnabled());
    EXPECT_TRUE(mdi.Menus().mnuFileClose->isEnabled());
    EXPECT_TRUE(mdi.Menus().mnuSendToGT->isEnabled());
    CloseCancelled = false;
    for (const QString& key : keys) SyxForms.Remove(key);
}

} // namespace
