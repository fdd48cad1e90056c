// A real librarian window in the main window: a press with another button than the left
// one on the selected patch opens the editor on a copy of that patch, and Exit writes the
// edit back into the set.

#include "../librarian/WindowFixture.h"
#include "editor/EditForm.h"
#include "editor/SyxFormOwner.h"
#include "librarian/EditorHook.h"

namespace rw {
namespace {

class LibrarianRightClickTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        ASSERT_TRUE(LoadFixture()); // other tests of this program load the shipped data
        editor = new EditForm(transport.get(), mdi.get());
        SetPatchEditorOpener([this](SyxForm& form) {
            ++opened;
            EditSelectedPatch(*editor, form);
        });
    }
    void TearDown() override {
        SetPatchEditorOpener(nullptr);
        answers.assign(4, MsgAnswer::No); // the close question of the edited set
        SyxFormTest::TearDown();
    }

    EditForm* editor = nullptr; // the main window's child, as in the program
    int opened = 0;
};

TEST_F(LibrarianRightClickTest, ARightPressOnTheSelectedPatchOpensTheEditorOnIt) {
    SyxForm* form = OpenFromMemory(SetOf(FormatGT3, {{0, 0}, {0, 1}}), false);
    ASSERT_NE(form, nullptr);
    Click(form, 0, 1, Qt::RightButton); // not selected yet: nothing opens
    EXPECT_EQ(opened, 0);
    Click(form, 0, 1);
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
    Click(form, 0, 1, Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form->Set().Current()->Name(), "Edited");
    EXPECT_TRUE(form->SaveStatus());
    // A press with a modifier belongs to drag and drop.
    QTest::mouseClick(form, Qt::RightButton, Qt::ShiftModifier, form->CellCentre(0, 1));
    EXPECT_EQ(opened, 1);
}

// Every open, not only the first, puts the editor in the middle of the main window, also
// after it was moved away and the main window moved since.
TEST_F(LibrarianRightClickTest, EveryOpenCentresTheEditorOnTheMainWindow) {
    SyxForm* form = OpenFromMemory(SetOf(FormatGT3, {{0, 0}}), false);
    ASSERT_NE(form, nullptr);
    Click(form, 0, 0);
    mdi->resize(600, 500); // the editor fits beside it on the screen wherever it stands
    for (const QPoint mainAt : {QPoint(0, 0), QPoint(40, 30), QPoint(150, 200)}) {
        mdi->move(mainAt);
        QPoint offCentre;
        QTimer::singleShot(0, editor, [&] {
            offCentre = editor->frameGeometry().center() - mdi->frameGeometry().center();
            editor->move(0, 0); // where the user leaves it
            editor->Save_Click();
        });
        Click(form, 0, 0, Qt::RightButton);
        EXPECT_LE(std::abs(offCentre.x()), 1) << mainAt.x() << "," << mainAt.y();
        EXPECT_LE(std::abs(offCentre.y()), 1) << mainAt.x() << "," << mainAt.y();
    }
    EXPECT_EQ(opened, 3);
}

} // namespace
} // namespace rw
