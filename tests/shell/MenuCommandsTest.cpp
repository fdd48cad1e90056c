/*
 * Triggers the main window's menu actions from code and checks what they did to the child windows,
 * the document maker, the message boxes and the window layout. The fixture puts recorders in the
 * process-wide hooks for making documents and showing boxes, builds a main window on a temporary
 * settings file, and takes the recorders out again at the end. Tests script the box answers or set
 * global state first, trigger an action, then compare the lists written meanwhile. Fake child
 * windows write to one shared list, so the order of their calls is checked too.
 */
#include <deque>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "TestPrint.h"
#include "midi/MidiTransport.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindow.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/SyxForms.h"
#include "shell/WindowLimits.h"
#include "shell/WindowTile.h"

using namespace rw;

namespace {

// A child window that records what the menus call on it.
class FakeDocument : public QWidget, public IDocumentWindow {
  public:
    // The list is held by reference and belongs to the fixture, so it has to outlive the window.
    FakeDocument(FormKind kind, QStringList& calls) : kind_(kind), calls_(calls) {}
    FormKind Kind() const override { return kind_; }
    void Activate() override { calls_ << "Activate"; }
    bool SaveFile(bool saveAs) override {
        calls_ << (saveAs ? "SaveFile(True)" : "SaveFile()");
        return true;
    }
    void ConvertTo(int16_t model) override { calls_ << QString("ConvertTo %1").arg(model); }
    void TransmitFile() override { calls_ << "TransmitFile"; }

  private:
    FormKind kind_;
    QStringList& calls_;
};

class MenuCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReleaseFileBuffer();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        // The model is not an argument: it is read from the global NewFileModel at the moment of
        // the call.
        DocumentWindows().Syx = [this](const QString&, const QString& name,
                                       const std::vector<uint8_t>* data, bool, bool setCreator) {
            made << QString("model %1 name '%2' %3 %4")
                        .arg(NewFileModel)
                        .arg(name)
                        .arg(data ? "data" : "empty")
                        .arg(setCreator ? "stamped" : "unstamped");
        };
        previous = SetMessageHandler([this](const Message& m) {
            boxes << m.text;
            // With no scripted answer left the box gets Ok, which also keeps front() off an empty
            // deque.
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        SetMessageHandler(previous);
        // Destroyed here and not with the members: calls is declared after mdi and would go first,
        // while fake windows in mdi still refer to it.
        mdi.reset();
        DocumentWindows() = {};
        ReleaseFileBuffer();
    }
    FakeDocument* Add(FormKind kind) {
        auto* w = new FakeDocument(kind, calls);
        mdi->Area()->addSubWindow(w)->show();
        // The list is in creation order, so last() is the window just added. Making it active can
        // record an Activate, which is why tests clear calls after Add.
        mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().last());
        return w;
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    QStringList made, boxes, calls;
    std::deque<MsgAnswer> answers;
    MessageHandler previous;
};

TEST_F(MenuCommandsTest, CommandsReachTheActiveWindowByItsKind) {
    const MainMenus& m = mdi->Menus();
    // The order here is the order of the expected calls in the cases below.
    const std::pair<QAction*, const char*> commands[] = {
        {m.mnuFileSave, "Save"},        {m.mnuFileSaveAs, "Save As"},
        {m.mnuSendToGT, "Send to"},     {m.mnuConvertToGT3, "to GT-3"},
        {m.mnuConvertToGT5, "to GT-5"}, {m.mnuConvertToGT6, "to GT-6"},
    };
    struct Case {
        FormKind kind;
        QStringList calls;
    } cases[] = {
        {FormKind::Librarian,
         {"SaveFile()", "SaveFile(True)", "TransmitFile", "ConvertTo 3", "ConvertTo 5",
          "ConvertTo 6"}},
        {FormKind::Text, {"SaveFile()", "SaveFile(True)"}},
        {FormKind::Archive, {"SaveFile()", "SaveFile()"}}, // an archive always asks
        {FormKind::Web, {}},
    };
    for (const Case& c : cases) {
        Add(c.kind);
        calls.clear();
        for (const auto& [action, label] : commands) action->trigger();
        EXPECT_EQ(calls, c.calls) << int(c.kind);
        // Leaves the next kind as the sole child, and after the last round no child for the check
        // below.
        mdi->Area()->closeAllSubWindows();
    }
    calls.clear();
    for (const auto& [action, label] : commands) action->trigger();
    EXPECT_TRUE(calls.isEmpty()) << "no child window, nothing called";
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MenuCommandsTest, ActivationReachesTheWindowAndCloseClosesIt) {
    FakeDocument* first = Add(FormKind::Text);
    Add(FormKind::Text);
    calls.clear();
    mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().first());
    // The window that loses its place records nothing, so one Activate is the whole list.
    EXPECT_EQ(calls, QStringList{"Activate"});
    EXPECT_EQ(mdi->ActiveDocument(), first);
    mdi->Menus().mnuFileClose->trigger();
    EXPECT_EQ(mdi->Area()->subWindowList().size(), 1);
    EXPECT_EQ(calls, (QStringList{"Activate", "Activate"})) << "the other window took over";
}

TEST_F(MenuCommandsTest, NewMakesAnEmptyStampedSetOfItsModel) {
    const MainMenus& m = mdi->Menus();
    // A model left over from the item before would show as a wrong number in the next entry.
    for (QAction* item : {m.mnuNewGT5, m.mnuNewGT3, m.mnuNewGT6}) item->trigger();
    EXPECT_EQ(made, (QStringList{"model 5 name '' empty stamped", "model 3 name '' empty stamped",
                                 "model 6 name '' empty stamped"}));
}

TEST_F(MenuCommandsTest, LoadWhileTheBufferIsBusyAsksAndCancelLeavesTheInputClosed) {
    BufferState = BufferWebDownload;
    // The buffer stays busy, so Retry leads to the same question again and Cancel ends it: two
    // answers, two boxes.
    answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
    mdi->Menus().mnuBulkRx->trigger();
    EXPECT_EQ(boxes, QStringList(2, "System is busy, try MIDI input again?"));
    EXPECT_EQ(mdi->PanelText(MDI::PanelRx), "");
    EXPECT_FALSE(mdi->Midi().BulkReceiving());
}

TEST_F(MenuCommandsTest, AboutShowsTheProgramsVersion) {
    mdi->Menus().mnuHelpABout->trigger();
    // Stops here when no box came, since boxes[0] below would be out of range.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith("\r\nVersion " RIGWRIGHT_PROJECT_VERSION))
        << boxes[0].toStdString();
}

TEST_F(MenuCommandsTest, HelpContentsWithoutHelpPages) {
    const QString kept = HelpFolder();
    // The folder setting is process-wide, so it is put back before the check. Nothing creates
    // no-help in the temporary directory, so there are no pages to find.
    SetHelpFolder(dir.filePath("no-help"));
    mdi->Menus().mnuHelpContents->trigger();
    SetHelpFolder(kept);
    EXPECT_EQ(boxes, QStringList{"Unable to display Help Contents."});
}

TEST_F(MenuCommandsTest, TileKeepsAFixedWidthWindowItsWidth) {
    mdi->resize(900, 700);
    mdi->show();
    QMdiSubWindow* fixed = mdi->Area()->addSubWindow(new QWidget);
    fixed->setFixedWidth(300);
    fixed->show();
    QMdiSubWindow* free = mdi->Area()->addSubWindow(new QWidget);
    free->show();
    mdi->Menus().mnuWindowTile->trigger();
    EXPECT_EQ(fixed->width(), 300);
    // Compared with the viewport and not with 900, as frames may take some of the width. The
    // differing y values below show that the two windows are stacked.
    EXPECT_EQ(free->width(), mdi->Area()->viewport()->width());
    EXPECT_EQ(fixed->x(), 0);
    EXPECT_NE(fixed->y(), free->y());
}

TEST_F(MenuCommandsTest, TiledWindowsKeepTheirPlacesWhenActivated) {
    mdi->resize(1600, 1000);
    mdi->show();
    QList<QMdiSubWindow*> frames;
    for (int i = 0; i < 3; ++i) {
        frames.append(mdi->Area()->addSubWindow(new QWidget));
        // Both sizes are 702 wide: two columns take 1404 of the 1600, a third would need 2106. The
        // three windows therefore share two columns, one of them with two rows, which need 716 at
        // 358 each.
        HoldWindowLimits(*frames.back(), {{702, 358}, {702, 770}});
        frames.back()->show();
    }
    QApplication::processEvents(); // the windows are placed as they open
    mdi->Menus().mnuWindowTile->trigger();
    QList<QRect> tiles;
    for (QMdiSubWindow* frame : frames) tiles.append(frame->geometry());
    const QRect workspace(QPoint(0, 0), mdi->Area()->viewport()->size());
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(workspace.contains(tiles[i])) << i;
        // Starting at i + 1 tests each pair once: 0-1, 0-2 and 1-2.
        for (int j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(tiles[i].intersects(tiles[j]));
    }
    EXPECT_GT(tiles.back().x(), 0) << "the wide workspace holds a second column";
    for (QMdiSubWindow* frame : frames) {
        mdi->Area()->setActiveSubWindow(frame);
        // Layout work posted by the activation runs before the check, and the frames that were not
        // activated are compared too.
        QApplication::processEvents();
        for (int i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i]->geometry(), tiles[i]);
    }
}

} // namespace
