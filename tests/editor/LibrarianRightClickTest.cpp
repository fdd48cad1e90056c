// A real librarian window in the main window: a press with another button than the left
// one on the selected patch opens the editor on a copy of that patch, and Exit writes the
// edit back into the set.

#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "../librarian/Fixtures.h"
#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "editor/EditForm.h"
#include "editor/SyxFormOwner.h"
#include "librarian/EditorHook.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "platform/MessageBox.h"
#include "platform/MidiLoopback.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

namespace rw {
namespace {

class LibrarianRightClickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadFixture());
        Settings.Colours = DefaultColours();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        mdi->resize(1400, 1000);
        mdi->show();
        out.devices = {{"unit"}};
        transport = std::make_unique<MidiTransport>(clock, in, out, host);
        transport->Settings().MidiOutPortID = 0;
        InstallSyxForms(mdi->Area(), transport.get());
        editor = new EditForm(transport.get(), mdi.get());
        // The close question of an unsaved set is answered "No".
        previous = SetMessageHandler([](const Message&) { return MsgAnswer::No; });
        SetPatchEditorOpener([this](SyxForm& form) {
            ++opened;
            EditSelectedPatch(*editor, form);
        });
    }
    void TearDown() override {
        SetPatchEditorOpener(nullptr);
        mdi->Area()->closeAllSubWindows();
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        SetMessageHandler(previous);
    }
    SyxForm* OpenSet(int model) {
        FileBuffer = test::SetOf(model, {{0, 0}, {0, 1}});
        BufferState = BufferMidiIn;
        OpenDocument("", "", true, DocumentByName, false);
        const QList<QWidget*> all = SyxForms.Windows();
        return all.isEmpty() ? nullptr : qobject_cast<SyxForm*>(all.back());
    }
    void Press(SyxForm* form, int col, Qt::MouseButton b) {
        QTest::mouseClick(form, b, Qt::NoModifier, form->CellCentre(0, col));
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost host;
    std::unique_ptr<MidiTransport> transport;
    EditForm* editor = nullptr; // the main window's child, as in the program
    int opened = 0;
    MessageHandler previous;
};

TEST_F(LibrarianRightClickTest, ARightPressOnTheSelectedPatchOpensTheEditorOnIt) {
    SyxForm* form = OpenSet(FormatGT3);
    ASSERT_NE(form, nullptr);
    Press(form, 1, Qt::RightButton); // not selected yet: nothing opens
    EXPECT_EQ(opened, 0);
    Press(form, 1, Qt::LeftButton);
    ASSERT_NE(form->Set().Current(), nullptr);
    const cPatch stored = *form->Set().Current();
    form->SaveStatus(false); // a set received from the unit starts unsaved

    bool seen = false;
    QTimer::singleShot(0, editor, [&] {
        seen = editor->isVisible() && editor->isModal();
        EXPECT_EQ(editor->windowTitle(), "Editing " + form->Caption());
        for (int i = 0; i < PatchDataSize; ++i)
            EXPECT_EQ(editor->State().WorkData[std::size_t(i)], stored.Data(i)) << i;
        editor->SetPatchName("Edited"); // one edit: the name
        editor->Save_Click();
    });
    Press(form, 1, Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form->Set().Current()->Name(), "Edited");
    EXPECT_TRUE(form->SaveStatus());
    // A press with a modifier belongs to drag and drop.
    QTest::mouseClick(form, Qt::RightButton, Qt::ShiftModifier, form->CellCentre(0, 1));
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace rw
