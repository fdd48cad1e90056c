// The Window menu's list of document windows and the More Windows chooser, as the user
// sees and uses them.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "controls/SkinButton.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"
#include "shell/MoreWindowsForm.h"
#include "shell/WindowList.h"

using namespace rw;

namespace {

// The least that can stand for a document in these tests: a plain widget whose title is the
// caption listed in the menu and whose kind is fixed when it is made.
class Document : public QWidget, public IDocumentWindow {
  public:
    Document(FormKind kind, const QString& caption) : kind_(kind) { setWindowTitle(caption); }
    FormKind Kind() const override { return kind_; }

  private:
    FormKind kind_;
};

// Each test gets a main window of its own over a settings file in a temporary directory. Members
// are destroyed in reverse order, so the directory outlasts the store and the store outlasts the
// main window built on it.
class WindowMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        mdi->SetupOwnerDrawnMenus();
        mdi->resize(1000, 800);
        mdi->show();
    }
    void TearDown() override {
        StopDialogWatches();
        mdi.reset();
    }
    // The new window is made the active one explicitly, so after several calls the last one opened
    // carries the tick. The area owns the frame that is returned.
    QMdiSubWindow* Open(FormKind kind, const QString& caption) {
        QMdiSubWindow* frame = mdi->Area()->addSubWindow(new Document(kind, caption));
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        mdi->Area()->setActiveSubWindow(frame);
        return frame;
    }
    // Closing only schedules the deletion, and processEvents alone does not carry out deferred
    // deletes, so these are sent first; the second call then handles whatever the deletion posted.
    // The pointer must not be used afterwards.
    void Close(QMdiSubWindow* frame) {
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The Window menu as shown: captions, "-" for a separator, a tick before the active.
    QStringList Shown() const {
        QStringList items;
        for (const QAction* a : mdi->Menus().mnuWindow->actions()) {
            // Hidden actions stay in the menu's list of actions, so they are left out here to get
            // what the user sees.
            if (!a->isVisible()) continue;
            if (a->isSeparator())
                items << "-";
            else
                items << (a->isChecked() ? "[x] " : "") + a->text();
        }
        return items;
    }
    // Counts from 0 among the window entries alone, without the commands and the separator above
    // them; n is not checked.
    QAction* Entry(int n) const { return mdi->Menus().mnuWinList[std::size_t(n)]; }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
};

TEST_F(WindowMenuTest, TheListFollowsTheOpenWindows) {
    EXPECT_EQ(Shown(), (QStringList{"&Cascade", "&Tile"})) << "no document window";

    Open(FormKind::Librarian, "Syx1 - New GT-6 file");
    EXPECT_EQ(Shown(), (QStringList{"&Cascade", "&Tile", "-", "[x] Syx1 - New GT-6 file"}));

    // Makes nine windows with the first. T9 is the active one and has no entry of its own, so no
    // line of the expected menu carries a tick.
    for (int k = 2; k <= 9; ++k) Open(FormKind::Text, QString("T%1 & notes").arg(k));
    QStringList nine{"&Cascade", "&Tile", "-", "Syx1 - New GT-6 file"};
    // A single ampersand in a menu text marks the shortcut letter, so one that belongs to a
    // caption has to appear doubled.
    for (int k = 2; k <= 8; ++k) nine << QString("T%1 && notes").arg(k);
    nine << "More Windows...";
    EXPECT_EQ(Shown(), nine) << "the first eight in load order, the ninth only in the chooser";
}

// A caption that changes while its window stays active (a Save As under another name)
// shows in the menu at once, not after the next activation.
TEST_F(WindowMenuTest, AnEntryFollowsItsWindowsCaption) {
    QMdiSubWindow* set = Open(FormKind::Librarian, "Patch Set - g5.syx");
    Open(FormKind::Text, "TextFile - notes.txt");
    mdi->Area()->setActiveSubWindow(set);
    set->widget()->setWindowTitle("Patch Set - g5-roundtrip.syx");
    EXPECT_EQ(Shown(), (QStringList{"&Cascade", "&Tile", "-", "[x] Patch Set - g5-roundtrip.syx",
                                    "TextFile - notes.txt"}));
    // The list behind the menu must have the new caption too, not just the action's text.
    EXPECT_EQ(mdi->Windows().Caption(0), "Patch Set - g5-roundtrip.syx");
}

TEST_F(WindowMenuTest, ClosingTheFourthOfSixMovesTheOthersUp) {
    QList<QMdiSubWindow*> frames;
    for (int k = 1; k <= 6; ++k) frames << Open(FormKind::Librarian, QString("Set %1").arg(k));
    // Deletes Set 4, so frames[3] dangles from here on, while the other frames keep their places
    // in this list: Set 5 is still frames[4] although its entry is now number 3.
    Close(frames[3]);
    EXPECT_EQ(Shown(), (QStringList{"&Cascade", "&Tile", "-", "Set 1", "Set 2", "Set 3", "Set 5",
                                    "[x] Set 6"}));
    Entry(3)->trigger();
    EXPECT_EQ(mdi->Area()->currentSubWindow(), frames[4]) << "the fourth entry is now Set 5";
    // Place 6 is the fourth window entry, after two commands, the separator and three sets.
    EXPECT_EQ(Shown()[6], "[x] Set 5");
}

// A dialog loaded before the documents and closed after them used to shift the stored
// places of the listed windows, so an entry focused the wrong window or none.
TEST_F(WindowMenuTest, AnEntryFocusesItsOwnWindowAfterAnEarlierDialogClosed) {
    auto* dialog = new QDialog(mdi.get());
    dialog->show();
    QMdiSubWindow* first = Open(FormKind::Librarian, "First");
    QMdiSubWindow* second = Open(FormKind::Text, "Second");
    Open(FormKind::Archive, "Third");
    delete dialog;
    // Third is active at this point, so each of the two triggers has to move the focus and neither
    // check can pass by chance.
    Entry(1)->trigger();
    EXPECT_EQ(mdi->Area()->currentSubWindow(), second);
    Entry(0)->trigger();
    EXPECT_EQ(mdi->Area()->currentSubWindow(), first);
}

TEST_F(WindowMenuTest, TheChooserListsEveryWindowWithItsKind) {
    const struct {
        FormKind kind;
        const char* caption;
    } windows[] = {
        {FormKind::Librarian, "Syx1 - a.syx"},
        {FormKind::Text, "TextFile - b.txt"},
        {FormKind::Web, "Web"},
        {FormKind::Archive, "c.zip"},
        {FormKind::Librarian, "Syx2 - d.syx"},
        {FormKind::Librarian, "Syx3 - e.syx"},
        {FormKind::Text, "TextFile - f.txt"},
        {FormKind::Librarian, "Syx4 - g.syx"},
        {FormKind::Archive, "h.zip"},
    };
    QList<QMdiSubWindow*> frames;
    for (const auto& w : windows) frames << Open(w.kind, w.caption);
    mdi->Area()->setActiveSubWindow(frames[2]);

    QStringList listed;
    QString selected;
    // The watch is set before the menu command because the chooser is modal: trigger() returns
    // only after the dialog has closed. By then the lambda has filled the two locals it holds by
    // reference.
    WhenShown<MoreWindowsForm>([&](MoreWindowsForm& d) {
        for (int i = 0; i < d.List1()->count(); ++i) listed << d.List1()->item(i)->text();
        selected = d.List1()->currentItem() ? d.List1()->currentItem()->text() : "";
        // Rows count from 0, so 8 is the ninth window, the one that has no entry in the menu.
        d.List1()->setCurrentRow(8);
        QTest::mouseClick(d.OK(), Qt::LeftButton);
    });
    mdi->Menus().mnuWinMore->trigger();
    EXPECT_EQ(listed, (QStringList{"syx : Syx1 - a.syx", "txt : TextFile - b.txt", "web : Web",
                                   "zip : c.zip", "syx : Syx2 - d.syx", "syx : Syx3 - e.syx",
                                   "txt : TextFile - f.txt", "syx : Syx4 - g.syx", "zip : h.zip"}));
    EXPECT_EQ(selected, "web : Web") << "the active window's entry";
    EXPECT_EQ(mdi->Area()->currentSubWindow(), frames[8]) << "the ninth, chosen with OK";
}

TEST_F(WindowMenuTest, TheChooserWithoutAChoiceChangesNothing) {
    QList<QMdiSubWindow*> frames;
    for (int k = 1; k <= 9; ++k) frames << Open(FormKind::Librarian, QString("Set %1").arg(k));
    mdi->Area()->setActiveSubWindow(frames[1]);
    // Taken with the second window active, to be compared after each way of leaving the chooser.
    const QStringList before = Shown();

    struct Case {
        const char* name;
        std::function<void(MoreWindowsForm&)> act;
        // What ChosenWindow gives afterwards: 0 when a button ended the dialog without a choice,
        // -1 when it was closed by its box.
        int chosen;
    };
    const Case cases[] = {
        {"Cancel", [](MoreWindowsForm& d) { QTest::mouseClick(d.Cancel(), Qt::LeftButton); }, 0},
        {"the close box", [](MoreWindowsForm& d) { d.close(); }, -1},
        {"OK with nothing selected",
         [](MoreWindowsForm& d) {
             // The chooser opens with the active window's entry as the current one, so both the
             // current item and the selection must be cleared before OK really has nothing to go
             // by.
             d.List1()->setCurrentItem(nullptr);
             d.List1()->clearSelection();
             QTest::mouseClick(d.OK(), Qt::LeftButton);
         },
         0},
    };
    for (const Case& c : cases) {
        // Each way out is tried twice: on a chooser made here, whose result can be read, and then
        // through the menu command, where only the effect on the active window and the menu can be
        // seen. Every run needs its own watch, set before the call that blocks.
        MoreWindowsForm chooser(*mdi->Area(), mdi.get());
        WhenShown<MoreWindowsForm>(c.act);
        chooser.exec();
        EXPECT_EQ(chooser.ChosenWindow(), c.chosen) << c.name;

        WhenShown<MoreWindowsForm>(c.act);
        mdi->Menus().mnuWinMore->trigger();
        EXPECT_EQ(mdi->Area()->currentSubWindow(), frames[1]) << c.name;
        EXPECT_EQ(Shown(), before) << c.name;
    }
}

TEST_F(WindowMenuTest, AVerySmallChooserKeepsItsButtonsInPlace) {
    Open(FormKind::Librarian, "Set");
    MoreWindowsForm chooser(*mdi->Area(), mdi.get());
    chooser.show();
    const QPoint ok = chooser.OK()->pos();
    chooser.resize(40, 20);
    // The list leaves 34 pixels of the height free. A height of 20 would give it less than
    // nothing, so it must stop at 0.
    EXPECT_EQ(chooser.List1()->height(), 0);
    EXPECT_EQ(chooser.List1()->width(), chooser.width());
    EXPECT_EQ(chooser.OK()->pos(), ok);
    chooser.resize(300, 400);
    // 510 / 15 is 34, so 366 pixels are left for the list: the very small size before must not
    // have left its mark.
    EXPECT_EQ(chooser.List1()->height(), 400 - 510 / 15);
}

} // namespace
