#pragma once
// The program's settings: what start-up reads from the store, with every default, and
// the program-wide values they fill.

#include <cstdint>
#include <optional>
#include <string>

#include <QRect>
#include <QString>

#include "midi/MidiSettings.h"
#include "shell/SettingsLayouts.h"

namespace rw {

class RegistryStore;

// The keys, in the order start-up makes sure of them.
inline constexpr const char* SettingsKeys[] = {"Window",   "Multi",   "Input", "Output",
                                               "Settings", "Startup", "Vell",  "Vell\\Settings"};

struct ShellSettings {
    bool WebLinkSingleClick = true;
    bool WebFileSingleClick = true;
    bool ZipFileSingleClick = true;
    // Bits 0 and 4 of the stored click options, which do nothing.
    bool SpareClickOption0 = false;
    bool SpareClickOption4 = false;
    int32_t LinkFilters = 0; // 1 FilterImage, 2 FilterOther, 4 FilterStrong
    QString StartupDirectory;
    PatchBoxColours Colours = DefaultColours();
    CustomColourBytes CustomColours = DefaultCustomColours();
    PatchFont Font;
    std::string UserName; // UTF-8
    std::string UserInfo;
    // The maker's home page, opened by Web > "Quillmoor on the web".
    QString HomePage = "https://www.quillmoor.com/";
};

// The program-wide settings.
extern ShellSettings Settings;

// The folder the Options dialog names, where a file dialog starts for no file of a
// folder: the default folder setting while it is there, else the home folder.
QString DefaultFolder();

void SetDefaultColours();
void SetDefaultFont();

// A stored number that a program value can't hold takes the default: a port index
// outside 16 bits is no port, a device ID outside 0 to 31 is 0, a transmit rate other
// than 15 or 1 ms is 15, a pedal's controller number that its slider can't show (1 to
// 31 and 33 to 95) is the pedal's default.
int16_t StoredPortId(int32_t stored);
uint8_t StoredDeviceId(int32_t stored);
int32_t StoredTxRate(int32_t stored);
int32_t StoredControllerNumber(int32_t stored, int32_t fallback);

// Makes sure of every key, then reads every value in its order into settings and midi;
// a value that can't be read takes its default.
void ReadSettings(RegistryStore& store, ShellSettings& settings, MidiSettings& midi);
// Only the MIDI values, as the MIDI settings check reads them again.
void ReadMidiSettings(RegistryStore& store, MidiSettings& midi);

// The main window's place in twips, each value on its own; a width or height of zero or
// below is none.
struct WindowPlace {
    std::optional<int32_t> Left, Top, Width, Height;
};
WindowPlace ReadWindowPlace(RegistryStore& store);
// Stores "Left", "Top", "Height" and "Width" in that order; False when any failed.
bool StoreWindowPlace(RegistryStore& store, const QRect& twips);

} // namespace rw
