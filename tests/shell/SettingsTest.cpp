/*
 * Checks how stored values become the shell and MIDI settings, and how the place of the main
 * window is stored and read. A test puts values into a store over a settings file in a temporary
 * folder, calls ReadSettings or ReadWindowPlace, and compares the fields. A number outside its
 * range gives the default of its field and is not moved to the nearest limit. A window size that
 * can't be is taken as not stored.
 */
#include "shell/Settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/RegistryStore.h"

using namespace rw;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
    }
    // The key is created on each call, so a repeated create must leave the values already in it
    // alone; Width and Height, set one after the other, depend on that. A failed ASSERT_TRUE
    // leaves this helper only, not the test that called it.
    void Set(const char* key, const char* name, int32_t v) {
        CreateRegistryKey(*store, key);
        ASSERT_TRUE(SetRegistryValue(*store, key, name, v));
    }
    // It is declared before the store, so the store is destroyed first and the folder of its file
    // goes last.
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    ShellSettings settings;
    MidiSettings midi;
};

} // namespace

TEST_F(SettingsTest, AnEmptyStoreGivesEveryDefaultAndEveryKey) {
    // Two fields start with values that are not the defaults. This shows that ReadSettings writes
    // the defaults itself and doesn't just leave new fields as they are.
    settings.WebLinkSingleClick = false;
    settings.Colours.PresetBoxColour = 1;
    ReadSettings(*store, settings, midi);

    EXPECT_EQ(midi.MidiInPortID, -99);
    EXPECT_EQ(midi.MidiOutPortID, -99);
    EXPECT_EQ(midi.MidiInPortName, "");
    EXPECT_EQ(midi.DeviceID, 0);
    EXPECT_TRUE(midi.BulkRxMode);
    EXPECT_EQ(midi.CTLCC, 80);
    EXPECT_EQ(midi.PDLCC, 7);
    EXPECT_EQ(midi.TxRate, 15);
    EXPECT_TRUE(settings.WebLinkSingleClick && settings.WebFileSingleClick &&
                settings.ZipFileSingleClick);
    EXPECT_EQ(settings.LinkFilters, 0);
    EXPECT_EQ(settings.StartupDirectory, "");
    EXPECT_EQ(settings.Colours, DefaultColours());
    EXPECT_EQ(settings.CustomColours, DefaultCustomColours());
    EXPECT_EQ(settings.Font, PatchFont{});
    EXPECT_EQ(settings.UserName, "");

    // ReadSettings makes the keys even when it finds no value in them. QSettings shows the first
    // part of a key as a group and the rest as a group inside it, so "Vell\\Settings" is looked up
    // in two steps.
    QSettings file(dir.filePath("Rigwright.conf"), QSettings::IniFormat);
    QStringList groups = file.childGroups();
    groups.sort();
    EXPECT_EQ(groups,
              (QStringList{"Input", "Multi", "Output", "Settings", "Startup", "Vell", "Window"}));
    file.beginGroup("Vell");
    EXPECT_EQ(file.childGroups(), QStringList{"Settings"});
}

TEST_F(SettingsTest, StoredValuesAndTheirChecks) {
    struct Case {
        const char *key, *name;
        int32_t stored;
        // The fields have different types; the lambdas below turn each into an int32_t, so one
        // table can serve them all.
        std::function<int32_t(const MidiSettings&)> read;
        int32_t expected;
    };
    auto deviceId = [](const MidiSettings& m) { return int32_t(m.DeviceID); };
    auto txRate = [](const MidiSettings& m) { return m.TxRate; };
    auto inPort = [](const MidiSettings& m) { return int32_t(m.MidiInPortID); };
    auto bulk = [](const MidiSettings& m) { return int32_t(m.BulkRxMode); };
    auto ctl = [](const MidiSettings& m) { return m.CTLCC; };
    auto exp = [](const MidiSettings& m) { return m.PDLCC; };
    // The rows sit around the edges of the ranges. Device ID 31 is kept while 32 gives 0, and
    // TxRate 1 is kept while 0 gives the default of 15. A TxRate of 1000 also gives 15, since a
    // bad value is replaced and not clamped. Bulk Rx Mode counts as on for -1 as well.
    const Case cases[] = {
        {"Input", "GT3 Device ID", 17, deviceId, 17},
        {"Input", "GT3 Device ID", 31, deviceId, 31},
        {"Input", "GT3 Device ID", 32, deviceId, 0},
        {"Input", "GT3 Device ID", 0x80, deviceId, 0},
        {"Input", "GT3 Device ID", 300, deviceId, 0},
        {"Input", "GT3 Device ID", -1, deviceId, 0},
        {"Multi", "TxRate", 1, txRate, 1},
        {"Multi", "TxRate", 15, txRate, 15},
        {"Multi", "TxRate", 0, txRate, 15},
        {"Multi", "TxRate", -5, txRate, 15},
        {"Multi", "TxRate", 1000, txRate, 15},
        {"Input", "Port ID", 3, inPort, 3},
        {"Input", "Port ID", -99, inPort, -99},
        {"Input", "Port ID", 70000, inPort, -99},
        {"Input", "Bulk Rx Mode", -1, bulk, 1},
        {"Input", "Bulk Rx Mode", 0, bulk, 0},
        // The controller sliders hold 1 to 31 and 33 to 95.
        {"Input", "CTLCC", 1, ctl, 1},
        {"Input", "CTLCC", 31, ctl, 31},
        {"Input", "CTLCC", 32, ctl, 80},
        {"Input", "CTLCC", 33, ctl, 33},
        {"Input", "CTLCC", 95, ctl, 95},
        {"Input", "CTLCC", 96, ctl, 80},
        {"Input", "CTLCC", 127, ctl, 80},
        {"Input", "CTLCC", 0, ctl, 80},
        {"Input", "CTLCC", -5, ctl, 80},
        {"Input", "PDLCC", 11, exp, 11},
        {"Input", "PDLCC", 127, exp, 7},
        {"Input", "PDLCC", -5, exp, 7},
    };
    // All rows share one store and one settings object, so a refused value must also replace what
    // the row before left: after CTLCC 31 has been read, 32 must give 80 and not the old 31.
    for (const Case& c : cases) {
        Set(c.key, c.name, c.stored);
        ReadSettings(*store, settings, midi);
        EXPECT_EQ(c.read(midi), c.expected) << c.name << " stored as " << c.stored;
    }
}

TEST_F(SettingsTest, ClickFiltersAndDirectory) {
    // Click holds one bit for each kind of link. With 2 and 8 set, web links and zip files open on
    // a single click, and web files, whose bit is missing, don't.
    Set("Vell\\Settings", "Click", 2 | 8);
    Set("Vell\\Settings", "Filters", 5);
    CreateRegistryKey(*store, "Startup");
    QDir(dir.path()).mkdir("patches");
    ASSERT_TRUE(SetRegistryValue(*store, "Startup", "Directory",
                                 dir.filePath("patches").toStdString(), false));
    ReadSettings(*store, settings, midi);
    EXPECT_TRUE(settings.WebLinkSingleClick);
    EXPECT_FALSE(settings.WebFileSingleClick);
    EXPECT_TRUE(settings.ZipFileSingleClick);
    EXPECT_EQ(settings.LinkFilters, 5);
    EXPECT_EQ(settings.StartupDirectory, dir.filePath("patches"));

    // The stored text stays as it was and only the folder goes, so the second read must look at
    // the disk again.
    QDir(dir.path()).rmdir("patches");
    ReadSettings(*store, settings, midi);
    EXPECT_EQ(settings.StartupDirectory, "") << "a folder that was removed";
}

TEST_F(SettingsTest, BinaryValuesAsTheOptionsDialogWritesThem) {
    const PatchBoxColours colours{1, 2, 3, 4, 5, 6, 7, 8, 0x0102FF};
    const PatchFont font{0, "Liberation Mono", 700, false, 11};
    const std::string info(2048, 'i');
    for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
    ASSERT_TRUE(SetRegistryValue(*store, "Multi", "Colours",
                                 std::span<const uint8_t>(ColoursValue(colours))));
    ASSERT_TRUE(
        SetRegistryValue(*store, "Multi", "Font", std::span<const uint8_t>(FontValue(font))));
    ASSERT_TRUE(SetRegistryValue(*store, "Settings", "UserInfo", info, true));
    ASSERT_TRUE(SetRegistryValue(*store, "Settings", "UserName", "Ana", true));

    // A second store over the same file makes sure that no value comes from something the first
    // store object still holds.
    RegistryStore again(dir.filePath("Rigwright.conf"));
    ReadSettings(again, settings, midi);
    EXPECT_EQ(settings.Colours, colours);
    EXPECT_EQ(settings.Font, font);
    EXPECT_EQ(settings.UserInfo, info);
    EXPECT_EQ(settings.UserName, "Ana");
    // ReadColours pads a short value without complaint, so the stored length needs a check of its
    // own.
    std::vector<uint8_t> raw;
    ASSERT_TRUE(GetRegistryValue(again, "Multi", "Colours", raw));
    EXPECT_EQ(raw.size(), 64u) << "65 bytes stored, the final 0 dropped on reading";
}

TEST_F(SettingsTest, WindowPlaceValuesStandAlone) {
    // Each field is an optional, so "not stored" can be told from a stored 0.
    WindowPlace none = ReadWindowPlace(*store);
    EXPECT_FALSE(none.Left || none.Top || none.Width || none.Height);
    Set("Window", "Top", 900);
    const WindowPlace some = ReadWindowPlace(*store);
    EXPECT_FALSE(some.Left);
    EXPECT_EQ(some.Top, 900);

    // A negative Top is a valid place, since a screen can lie above the main one. Only the sizes
    // have a lower limit.
    EXPECT_TRUE(StoreWindowPlace(*store, QRect(150, -300, 9000, 6000)));
    const WindowPlace all = ReadWindowPlace(*store);
    EXPECT_EQ(all.Left, 150);
    EXPECT_EQ(all.Top, -300);
    EXPECT_EQ(all.Width, 9000);
    EXPECT_EQ(all.Height, 6000);
}

TEST_F(SettingsTest, ASizeNoWindowCanHaveIsTakenAsAbsent) {
    // Width and height are judged apart: -15 by 6000 loses its width and keeps its height. The
    // smallest size accepted is 1.
    const struct {
        int32_t width, height;
        std::optional<int32_t> readWidth, readHeight;
    } cases[] = {
        {0, 0, std::nullopt, std::nullopt},
        {-15, 6000, std::nullopt, 6000},
        {9000, INT32_MIN, 9000, std::nullopt},
        {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        Set("Window", "Width", c.width);
        Set("Window", "Height", c.height);
        const WindowPlace place = ReadWindowPlace(*store);
        EXPECT_EQ(place.Width, c.readWidth) << c.width;
        EXPECT_EQ(place.Height, c.readHeight) << c.height;
    }
}
