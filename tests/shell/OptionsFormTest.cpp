// The Options dialog: the folder page's Up, and what OK, Defaults and Cancel leave in
// the settings and in the store.

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "controls/CheckRadio.h"
#include "controls/SkinButton.h"
#include "platform/RegistryStore.h"
#include "shell/FontDialog.h"
#include "shell/OptionsForm.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

// Gives each test default settings and a store of its own in a temporary folder. Settings is a
// global that the dialog changes, so it is reset before and after a test.
class OptionsFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings = ShellSettings{};
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
    }
    void TearDown() override {
        StopDialogWatches();
        Settings = ShellSettings{};
    }
    std::vector<uint8_t> Stored(const char* key, const char* name) {
        std::vector<uint8_t> bytes;
        GetRegistryValue(*store, key, name, bytes);
        return bytes;
    }
    // The sync writes pending changes out first, as QSettings may hold them back and the bytes
    // read would then be old. A file that cannot be opened reads as empty.
    QByteArray File() {
        store->Settings().sync();
        QFile f(store->FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before the store so that it is destroyed after it: the folder must still be there
    // when the store goes.
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
};

// The root is its own parent, and a slash at the end adds no level: "/data/patches/" gives
// "/data", not "/data/patches".
TEST(ParentFolderTest, UpToTheRootAndNoFurther) {
    const std::pair<QString, QString> cases[] = {
        {"/data/patches", "/data"}, {"/data", "/"}, {"/", "/"}, {"/data/patches/", "/data"}};
    for (const auto& [folder, parent] : cases)
        EXPECT_EQ(ParentFolder(folder), parent) << folder.toStdString();
}

TEST_F(OptionsFormTest, UpFromANestedFolderStopsAtTheRoot) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    Settings.StartupDirectory = dir.filePath("a/b");
    OptionsForm form(*store, nullptr);
    EXPECT_EQ(form.Folder(), dir.filePath("a/b"));
    QStringList seen{form.Folder()};
    // The limit of 40 clicks ends the loop if Up should stick somewhere below the root. The check
    // on seen.back() then fails instead of the test hanging.
    for (int k = 0; k < 40 && form.Folder() != "/"; ++k) {
        form.Up()->click();
        seen << form.Folder();
    }
    EXPECT_EQ(seen[1], dir.filePath("a"));
    EXPECT_EQ(seen.back(), "/");
    form.Up()->click();
    EXPECT_EQ(form.Folder(), "/") << "the root stays the root";
    // The first row of the list carries the path of the root in its user data.
    EXPECT_EQ(form.Dir1()->item(0)->data(Qt::UserRole).toString(), "/");
}

TEST_F(OptionsFormTest, AnEmptyDefaultFolderShowsTheHomeFolder) {
    OptionsForm form(*store, nullptr);
    EXPECT_EQ(form.Folder(), QDir::homePath());
    form.show();
    // OK stores the folder shown, even though the user chose none, so the empty setting becomes
    // the home path.
    Click(form.Command1());
    EXPECT_EQ(Settings.StartupDirectory, QDir::homePath());
}

TEST_F(OptionsFormTest, ChangingOneColourStoresExactlyThoseBytes) {
    // Takes the whole value before the change. Comparing it later with just four bytes replaced
    // also proves that the other colours were left alone.
    const std::vector<uint8_t> before = ColoursValue(Settings.Colours);
    OptionsForm form(*store, nullptr);
    form.show();
    form.TabButton(OptionsForm::ColoursPage)->setFocus();
    Click(form.TabButton(OptionsForm::ColoursPage));
    EXPECT_EQ(form.ShownPage(), OptionsForm::ColoursPage);
    // Set up before the click that brings up the colour dialog, since a modal dialog keeps that
    // click from returning until it is closed.
    WhenShown<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0x12, 0x34, 0x56));
        d.accept();
    });
    Click(form.ModifyColour(OptionsForm::DragText));
    Click(form.Command1());

    std::vector<uint8_t> expected = before;
    // Four bytes a colour put offset 28 at the eighth one. Red comes first, so 12 34 56 00 read as
    // a little-endian number is 0x00563412.
    expected[28] = 0x12; // DragTextColour, &H00563412
    expected[29] = 0x34;
    expected[30] = 0x56;
    expected[31] = 0x00;
    EXPECT_EQ(Stored("Multi", "Colours"), expected);
    EXPECT_EQ(Settings.Colours.DragTextColour, 0x563412u);
}

TEST_F(OptionsFormTest, TheColourRowCaptionsEndBeforeTheirPreviews) {
    OptionsForm form(*store, nullptr);
    form.show();
    Click(form.TabButton(OptionsForm::ColoursPage));
    const QList<QLabel*> captions = form.findChildren<QLabel*>("RowCaption");
    const QList<QLabel*> previews = form.findChildren<QLabel*>("Label3");
    // Ensures that there are rows before captions[0] and previews[0] are used below.
    ASSERT_EQ(captions.size(), 5);
    ASSERT_EQ(previews.size(), 5);
    for (QLabel* c : captions) {
        EXPECT_EQ(c->font(), captions[0]->font()) << "one size for all rows";
        // The end is measured from the text itself, since a label can be narrower or wider than
        // what it says.
        const int end = c->x() + QFontMetrics(c->font()).horizontalAdvance(c->text());
        EXPECT_LT(end, previews[0]->x()) << c->text().toStdString();
    }
}

// The "Modified" preview looks as a modified cell of the grid does: the marker bar along
// the box's right edge, the rest in the box colour.
TEST_F(OptionsFormTest, TheModifiedPreviewHasItsMarkerAtTheRightAsTheGridDraws) {
    Settings.Colours.StoredBoxColour = 0x00FF00;      // green
    Settings.Colours.ModifiedMarkerColour = 0x0000FF; // red
    OptionsForm form(*store, nullptr);
    form.show();
    Click(form.TabButton(OptionsForm::ColoursPage));
    // The preview is judged by its pixels at half height, close to either edge, where the marker
    // and the box colour must differ.
    const QImage shown = form.Label3(OptionsForm::Marker)->grab().toImage();
    const int middle = shown.height() / 2;
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, middle), QColor(Qt::red)) << "right edge";
    EXPECT_EQ(shown.pixelColor(2, middle), QColor(Qt::green)) << "left edge";
}

TEST_F(OptionsFormTest, TheStoredFontKeepsItsNameAndPoints) {
    struct Case {
        const char* name;
        int sizeRow; // -1: size left alone
        float stored;
    };
    // The list of sizes starts at SmallestFontSize and goes up by one a row, so the row is the
    // size less that start. The second case shows that passing through the dialog does not alter
    // the size.
    const Case cases[] = {{"12 points chosen", 12 - SmallestFontSize, 12.0f},
                          {"10 points left alone", -1, 10.0f}};
    for (const Case& c : cases) {
        Settings.Font = PatchFont{};
        Settings.Font.Size = 10;
        OptionsForm form(*store, nullptr);
        form.show();
        Click(form.TabButton(OptionsForm::ColoursPage));
        WhenShown<FontForm>([&c](FontForm& d) {
            if (c.sizeRow >= 0) d.Sizes()->setCurrentRow(c.sizeRow);
            d.accept();
        });
        Click(form.ModifyFont());
        Click(form.Command1());
        EXPECT_EQ(Settings.Font.Size, c.stored) << c.name;
        EXPECT_EQ(Settings.Font.Name, "Courier New") << c.name << ": the face given comes back";
        const std::vector<uint8_t> font = Stored("Multi", "Font");
        ASSERT_EQ(font.size(), 64u);
        // The name starts at byte 4 and has 11 letters, so it ends before byte 15. Bytes 15 to 35
        // must then be zero, with no remains of a longer name.
        const std::string name(font.begin() + 4, font.begin() + 4 + 11);
        EXPECT_EQ(name, "Courier New");
        EXPECT_TRUE(std::all_of(font.begin() + 15, font.begin() + 36, [](uint8_t b) {
            return b == 0;
        })) << "only zero bytes after the name";
        EXPECT_EQ(ReadFont(font).Size, c.stored);
    }
}

TEST_F(OptionsFormTest, DefaultsThenCancelPutsBackWhatWasInUse) {
    Settings.Colours.PresetBoxColour = 0x123456;
    Settings.Font.Name = "DejaVu Sans";
    Settings.Font.Size = 11;
    const ShellSettings before = Settings;
    // Puts the colours in use into the store, so that an unwanted write of the defaults would show
    // as a difference in the file.
    SetRegistryValue(*store, "Multi", "Colours", ColoursValue(Settings.Colours));
    const QByteArray file = File();

    OptionsForm form(*store, nullptr);
    form.show();
    Click(form.TabButton(OptionsForm::ColoursPage));
    Click(form.SetDefaults());
    // Defaults take effect in the global settings before OK is pressed, so Cancel has to put the
    // earlier values back and not merely close the dialog.
    EXPECT_EQ(Settings.Colours, DefaultColours()) << "at once";
    EXPECT_EQ(form.ShownColours(), DefaultColours());
    Click(form.Command2());
    EXPECT_EQ(Settings.Colours, before.Colours);
    EXPECT_EQ(Settings.Font, before.Font);
    EXPECT_EQ(File(), file) << "the store byte for byte as before";
}

TEST_F(OptionsFormTest, OkStoresEveryPage) {
    OptionsForm form(*store, nullptr);
    form.show();
    form.NameText()->setText("Ann");
    // This click is expected to leave Option(0, 1) on and WebLinkSingleClick false, as the checks
    // at the end show.
    Click(form.Option(0, 0)); // web links: double-click from now on
    Click(form.FilterOther());
    Click(form.Command1());
    int32_t click = 0, filters = 0;
    std::string name;
    EXPECT_TRUE(GetRegistryValue(*store, "Vell\\Settings", "Click", click));
    EXPECT_TRUE(GetRegistryValue(*store, "Vell\\Settings", "Filters", filters));
    EXPECT_TRUE(GetRegistryValue(*store, "Settings", "UserName", name));
    EXPECT_EQ(click, 4 | 8) << "spare bits cleared, web links no longer single-click";
    EXPECT_EQ(filters, 2);
    EXPECT_EQ(name, "Ann");
    EXPECT_FALSE(Settings.WebLinkSingleClick);
    EXPECT_TRUE(form.Option(0, 1)->Value()) << "the pair is one choice";
}

} // namespace
