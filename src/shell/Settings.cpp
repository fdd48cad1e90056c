/*
 * Fills the program's settings from the store and writes the window's place back. Small typed
 * readers turn a failed read into a fallback or into no value, and the Stored functions then
 * replace numbers out of range. ReadSettings first makes the missing keys, then reads the MIDI
 * values through ReadMidiSettings, and then the rest. Some fields keep what they held when the
 * store has nothing for them, so the caller's starting values matter.
 */
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>

#include "platform/RegistryStore.h"

namespace rw {

ShellSettings Settings;

QString DefaultFolder() {
    const QString folder = Settings.StartupDirectory;
    // Checked at each call, because the folder can vanish after the settings were read.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void SetDefaultColours() {
    Settings.Colours = DefaultColours();
}
void SetDefaultFont() {
    Settings.Font = PatchFont{};
}

namespace {

int32_t Number(RegistryStore& store, const char* key, const char* name, int32_t fallback) {
    int32_t v = 0;
    return GetRegistryValue(store, key, name, v) ? v : fallback;
}

std::string Text(RegistryStore& store, const char* key, const char* name) {
    std::string v;
    GetRegistryValue(store, key, name, v);
    return v;
}

// No value is kept apart from an empty one, so the caller picks the default only when the read
// failed.
std::optional<std::vector<uint8_t>> Bytes(RegistryStore& store, const char* key, const char* name) {
    std::vector<uint8_t> v;
    if (!GetRegistryValue(store, key, name, v)) return std::nullopt;
    return v;
}

std::optional<int32_t> Optional(RegistryStore& store, const char* key, const char* name) {
    int32_t v = 0;
    if (!GetRegistryValue(store, key, name, v)) return std::nullopt;
    return v;
}

// A width or height no window can have (zero or below) is no size at all.
std::optional<int32_t> Extent(RegistryStore& store, const char* name) {
    const std::optional<int32_t> v = Optional(store, "Window", name);
    return v && *v > 0 ? v : std::nullopt;
}

} // namespace

int16_t StoredPortId(int32_t stored) {
    // Tested before the cast, which would otherwise wrap: 65536 would turn into port 0.
    return stored < INT16_MIN || stored > INT16_MAX ? NoMidiPort : int16_t(stored);
}

uint8_t StoredDeviceId(int32_t stored) {
    return stored < 0 || stored > 31 ? uint8_t(0) : uint8_t(stored);
}

int32_t StoredTxRate(int32_t stored) {
    return stored == 1 ? 1 : 15;
}

int32_t StoredControllerNumber(int32_t stored, int32_t fallback) {
    // 32 lies inside the range but is refused as well, so 31 and 33 pass while 0, 32 and 96 give
    // the fallback.
    return stored < 1 || stored == 32 || stored > 95 ? fallback : stored;
}

void ReadMidiSettings(RegistryStore& store, MidiSettings& midi) {
    midi.MidiInPortID = StoredPortId(Number(store, "Input", "Port ID", NoMidiPort));
    midi.MidiInPortName = Text(store, "Input", "Port Name");
    midi.DeviceID = StoredDeviceId(Number(store, "Input", "GT3 Device ID", 0));
    midi.MidiOutPortID = StoredPortId(Number(store, "Output", "Port ID", NoMidiPort));
    midi.MidiOutPortName = Text(store, "Output", "Port Name");
}

void ReadSettings(RegistryStore& store, ShellSettings& settings, MidiSettings& midi) {
    // The missing keys are made in one write: a first run finds none of them.
    std::vector<std::string_view> missing;
    for (const char* key : SettingsKeys) {
        std::string defaultValue;
        // A key counts as missing when its unnamed default value can't be read.
        if (!GetRegistryValue(store, key, "", defaultValue)) missing.push_back(key);
    }
    CreateRegistryKeys(store, missing);

    ReadMidiSettings(store, midi);
    // Any number but 0 means on, and so does a missing value, through the -1.
    midi.BulkRxMode = Number(store, "Input", "Bulk Rx Mode", -1) != 0;
    // A fresh object supplies the fallbacks, so values already in midi are not taken for defaults.
    const MidiSettings defaults;
    midi.CTLCC =
        StoredControllerNumber(Number(store, "Input", "CTLCC", defaults.CTLCC), defaults.CTLCC);
    midi.PDLCC =
        StoredControllerNumber(Number(store, "Input", "PDLCC", defaults.PDLCC), defaults.PDLCC);
    midi.TxRate = StoredTxRate(Number(store, "Multi", "TxRate", 15));

    // Each option is one bit, and 255 turns all of them on when nothing is stored. A stored 6 is 2
    // + 4: single click for web links and web files, not for zip files.
    const int32_t click = Number(store, "Vell\\Settings", "Click", 255);
    settings.WebLinkSingleClick = (click & 2) != 0;
    settings.WebFileSingleClick = (click & 4) != 0;
    settings.ZipFileSingleClick = (click & 8) != 0;
    // Without a stored value the filters stay as the caller had them.
    if (auto filters = Optional(store, "Vell\\Settings", "Filters"))
        settings.LinkFilters = *filters;

    settings.StartupDirectory = QString::fromStdString(Text(store, "Startup", "Directory"));
    // A start folder that no longer exists is dropped here, which leaves DefaultFolder with the
    // home folder.
    if (!settings.StartupDirectory.isEmpty() && !QFileInfo::exists(settings.StartupDirectory))
        settings.StartupDirectory.clear();

    auto colours = Bytes(store, "Multi", "Colours");
    settings.Colours = colours ? ReadColours(*colours) : DefaultColours();
    auto custom = Bytes(store, "Multi", "CustomColours");
    settings.CustomColours = custom ? ReadCustomColours(*custom) : DefaultCustomColours();
    auto font = Bytes(store, "Multi", "Font");
    settings.Font = font ? ReadFont(*font) : PatchFont{};

    settings.UserName = Text(store, "Settings", "UserName");
    settings.UserInfo = Text(store, "Settings", "UserInfo");
    const std::string homePage = Text(store, "Settings", "HomePage");
    // An empty text counts as none, so the address already in settings stays.
    if (!homePage.empty()) settings.HomePage = QString::fromStdString(homePage);
}

WindowPlace ReadWindowPlace(RegistryStore& store) {
    WindowPlace place;
    // Left and Top may be zero or negative, as on a screen left of the primary one, so they skip
    // the check that Extent makes.
    place.Left = Optional(store, "Window", "Left");
    place.Top = Optional(store, "Window", "Top");
    place.Width = Extent(store, "Width");
    place.Height = Extent(store, "Height");
    return place;
}

bool StoreWindowPlace(RegistryStore& store, const QRect& twips) {
    bool ok = SetRegistryValue(store, "Window", "Left", int32_t(twips.left()));
    // The call stands before "&& ok" so that each value is still written after an earlier one
    // failed.
    ok = SetRegistryValue(store, "Window", "Top", int32_t(twips.top())) && ok;
    ok = SetRegistryValue(store, "Window", "Height", int32_t(twips.height())) && ok;
    ok = SetRegistryValue(store, "Window", "Width", int32_t(twips.width())) && ok;
    return ok;
}

} // namespace rw
