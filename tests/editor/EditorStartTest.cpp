// The start-up step that makes the one hidden editor over the main window: its status
// texts, the background picture beside the program, the shape, and the librarian windows'
// road into it. And the help icon's What's This mode.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "../patchdata/ModelFixture.h"
#include "controls/SkinButton.h"
#include "editor/ClickImage.h"
#include "editor/EditForm.h"
#include "editor/SyxFormOwner.h"
#include "librarian/EditorHook.h"
#include "platform/RegistryStore.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"

namespace rw {
namespace {

TEST(EditorStart, MakesTheEditorHiddenWithItsPictureAndShape) {
    ASSERT_TRUE(LoadFixture());
    QTemporaryDir dir;
    const QString before = ProgramFolder();
    SetProgramFolder(dir.path());
    RegistryStore store(dir.filePath("Rigwright.conf"));
    MDI mdi(store);
    struct Case {
        bool picture;
        std::vector<QString> statuses;
    };
    const std::vector<QString> steps = {"Initialising editor...", "Initialising editor graphics...",
                                        "Initialising editor..."};
    for (const Case& c : {Case{false, steps}, Case{true, steps}}) {
        if (c.picture) {
            QImage image(900, 40, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            ASSERT_TRUE(image.save(dir.filePath("backimage.jpg")));
        }
        std::vector<QString> shown;
        EditForm& editor = MakeEditForm(mdi, [&](const QString& s) { shown.push_back(s); });
        EXPECT_EQ(shown, c.statuses);
        EXPECT_EQ(editor.parentWidget(), &mdi);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_FALSE(editor.mask().isEmpty());
        EXPECT_TRUE(bool(PatchEditor()));
        // The picture is drawn unscaled: the page shows the part of it that fits.
        const QPixmap back = editor.BackImage()->pixmap();
        EXPECT_EQ(back.isNull(), !c.picture);
        if (c.picture) {
            EXPECT_EQ(back.size(), QSize(900, 40));
        }
        delete &editor;
    }
    SetPatchEditorOpener(nullptr);
    SetProgramFolder(before);
}

// The editor made at start-up draws its own pictures and takes the name box's face only
// when it is first shown: they are all there once it shows.
TEST(EditorStart, ThePicturesAndTheNameFaceAreThereOnceTheWindowShows) {
    ASSERT_TRUE(LoadFixture());
    EditForm editor(nullptr);
    editor.show();
    for (const char* name :
         {"TopImage", "BottomImage", "LeftImage", "RightImage", "Image2", "LeftScroll",
          "RightScroll", "Image1_0", "Image1_1", "Image1_2", "Image1_3"}) {
        const auto* picture = editor.findChild<QLabel*>(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), picture->size()) << name;
    }
    const QFont face = editor.NameEntry()->font();
    EXPECT_EQ(face.family(), "DejaVu Sans Mono");
    EXPECT_EQ(face.styleHint(), QFont::Monospace);
    EXPECT_EQ(face.pointSizeF(), 8.25);
    // The rest of the face is the window's: narrow.
    EXPECT_EQ(face.stretch(), editor.font().stretch());
}

TEST(EditorStart, TheHelpIconEntersWhatsThisMode) {
    ASSERT_TRUE(LoadFixture());
    EditForm editor(nullptr);
    editor.show();
    ASSERT_FALSE(QWhatsThis::inWhatsThisMode());
    emit editor.HelpImage()->Clicked();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_FALSE(editor.ExitButton()->whatsThis().isEmpty());
}

} // namespace
} // namespace rw
