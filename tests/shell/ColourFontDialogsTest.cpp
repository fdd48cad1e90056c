/*
 * Runs the colour and font dialogs and checks what each leaves in the caller's value after OK and
 * after Cancel. A test queues its keystrokes with WhenShown before the Show call, because that
 * call returns only once the queued action has closed the dialog. The colour test also changes the
 * global Settings.CustomColours, which its fixture saves and puts back.
 */
#include <QColorDialog>
#include <QFontComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "shell/ColourDialog.h"
#include "shell/FontDialog.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

class ColourDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { kept = Settings.CustomColours; }
    void TearDown() override { Settings.CustomColours = kept; }
    // In the dialog: pick red and add it to the custom colours, then OK or Cancel.
    static void AddRedAnd(Qt::Key close) {
        WhenShown<QColorDialog>([close](QColorDialog& d) {
            d.setCurrentColor(Qt::red);
            // The button adds whatever colour is current, so red has to be set before the click.
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text().contains("Custom")) b->click();
            QTest::keyClick(&d, close);
        });
    }
    CustomColourBytes kept;
};

TEST_F(ColourDialogTest, CustomColoursAreKeptOnlyOnOk) {
    const CustomColourBytes before = Settings.CustomColours;
    int32_t colour = 0x00D0C0C0;
    AddRedAnd(Qt::Key_Escape);
    EXPECT_FALSE(ShowColourDialog(colour, nullptr));
    EXPECT_EQ(colour, 0x00D0C0C0);
    EXPECT_EQ(Settings.CustomColours, before);
    // Qt holds custom colours per process, so a cancelled addition would otherwise turn up in the
    // next dialog.
    EXPECT_NE(QColorDialog::customColor(0), QColor(Qt::red)) << "the next dialog starts clean";

    AddRedAnd(Qt::Key_Return);
    EXPECT_TRUE(ShowColourDialog(colour, nullptr));
    EXPECT_EQ(colour, 0x000000FF) << "red in the low byte";
    EXPECT_NE(Settings.CustomColours, before);
    // The first custom colour is stored low byte first: 0x000000FF gives FF, then 00.
    EXPECT_EQ(Settings.CustomColours[0], 0xFF);
    EXPECT_EQ(Settings.CustomColours[1], 0x00);
}

TEST(FontDialog, OffersOnlySixToFourteenPoints) {
    PatchFont start;
    start.Size = 20;
    FontForm form(start);
    QStringList sizes;
    for (int i = 0; i < form.Sizes()->count(); ++i) sizes << form.Sizes()->item(i)->text();
    EXPECT_EQ(sizes, (QStringList{"6", "7", "8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(form.Chosen().Size, 14) << "a start outside the range is brought into it";
}

TEST(FontDialog, OkGivesTheChoiceCancelKeepsTheFont) {
    PatchFont font;
    // 8.25 is not among the whole sizes listed, so OK on an untouched form must not round it to a
    // row.
    font.Size = 8.25f;
    font.Weight = 600;
    font.Charset = 238;
    WhenShown<FontForm>([](FontForm& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(ShowFontDialog(font, nullptr));
    EXPECT_EQ(font.Size, 8.25f);

    // Left alone, every value stays exactly as it was.
    WhenShown<FontForm>([](FontForm& d) { QTest::keyClick(&d, Qt::Key_Return); });
    const PatchFont start = font;
    ASSERT_TRUE(ShowFontDialog(font, nullptr));
    EXPECT_EQ(font.Size, start.Size);
    EXPECT_EQ(font.Weight, start.Weight);
    EXPECT_EQ(font.Charset, 238);

    WhenShown<FontForm>([](FontForm& d) {
        // Row 0 is 6 points; style row 3 gives weight 700 with italic.
        d.Sizes()->setCurrentRow(0);
        d.Styles()->setCurrentRow(3);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ASSERT_TRUE(ShowFontDialog(font, nullptr));
    EXPECT_EQ(font.Size, 6);
    EXPECT_EQ(font.Weight, 700);
    EXPECT_TRUE(font.Italic);
    EXPECT_EQ(font.Charset, 238);
}

} // namespace
