/*
 * Turns a patch into one queued message per block of its model, and switches the edit buffer's
 * pedal functions off and back on. Patches and the GT-5 switches go through the paced queue; the
 * other models' switches go one by one through the live sender. Sending a patch and restoring the
 * switches both first clear the live slot, so an older single value cannot arrive after the newer
 * data.
 */
#include "midi/PatchTransmission.h"
#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/Models.h"

#include <array>

namespace rw {
namespace {

// The first byte of each pedal-function and assign block of the edit buffer, with the
// patch byte that sets it back.
struct Switch {
    uint32_t address;
    int patchByte;
};

// Patch bytes must stay in ascending order in both tables, since the restore stops at the first
// one beyond its data.
constexpr std::array<Switch, 10> kGT3Switches{{{0x0C000D00, 231},
                                               {0x0C000E00, 238},
                                               {0x0C000F00, 246},
                                               {0x0C001000, 262},
                                               {0x0C001100, 278},
                                               {0x0C001200, 294},
                                               {0x0C001300, 310},
                                               {0x0C001400, 326},
                                               {0x0C001500, 342},
                                               {0x0C001600, 358}}};

constexpr std::array<Switch, 11> kGT6Switches{{{0x0B000C00, 277},
                                               {0x0B000D00, 280},
                                               {0x0B000E00, 289},
                                               {0x0B000F00, 298},
                                               {0x0B001000, 310},
                                               {0x0B001100, 322},
                                               {0x0B001200, 334},
                                               {0x0B001300, 346},
                                               {0x0B001400, 358},
                                               {0x0B001500, 370},
                                               {0x0B001600, 382}}};

// The GT-5 keeps its switches as bits of patch bytes 4 to 7, at the edit buffer + 4.
constexpr uint32_t kGT5SwitchAddress = 0x0B000004;
constexpr int kGT5SwitchFirst = 4;
constexpr int kGT5SwitchLast = 7;

// A model without a table gives an empty span, so the loops over it send nothing.
std::span<const Switch> Switches(int model) {
    switch (model) {
    case FormatGT3:
        return kGT3Switches;
    case FormatGT6:
        return kGT6Switches;
    default:
        return {};
    }
}

} // namespace

PatchTransmission::PatchTransmission(const MidiSettings& settings, PortManager& ports,
                                     SysExQueue& queue, LiveSender& live)
    : settings_(settings), ports_(ports), queue_(queue), live_(live) {}

void PatchTransmission::SendPatch(const cPatch& patch, uint32_t address, int model) {
    live_.ForgetLive();
    if (settings_.MidiOutPortID == NoMidiPort) return;
    // Only a patch for the edit buffer is tracked as replaceable or as missing from the unit; one
    // for another address carries 0.
    const bool forEditBuffer = address == EditBuffer(model);
    // Opened once for the whole patch: a port that is not there is looked for once.
    if (!ports_.EnsureOutputOpen()) {
        // No message was queued, so the host must learn that the unit still plays something older.
        if (forEditBuffer) queue_.SetEditBufferBehind(true);
        return;
    }
    const uint64_t editPatch = forEditBuffer ? queue_.NewEditBufferPatch() : 0;
    const cPatch::Bytes data = patch.Patch();
    const auto blocks = MessageBlocks(model);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // Block k goes to address + k * 100h, so the third block (k = 2) lands at +200h. The last
        // index is inclusive: start 20 and length 10 send bytes 20 to 29.
        queue_.QueueDT1(address + static_cast<uint32_t>(k) * 0x100, data, blocks[k].start,
                        blocks[k].start + blocks[k].length - 1, model, editPatch);
    }
}

void PatchTransmission::SwitchOffPedalAssigns(int model) {
    if (model == FormatGT5) {
        const std::array<uint8_t, 4> zeros{};
        // The indexes count within the four zeros here, but within the whole patch (4 to 7) in the
        // restore; both write the same four unit bytes.
        queue_.QueueDT1(kGT5SwitchAddress, zeros, 0, 3, model);
        return;
    }
    // The live slot holds one address, so each value pushes out the one before it; of the ten GT-3
    // switches the last waits out the live delay.
    for (const Switch& s : Switches(model))
        live_.SendLive(s.address, 0, static_cast<int16_t>(model));
}

void PatchTransmission::RestorePedalAssigns(std::span<const uint8_t> patchData, int model) {
    live_.ForgetLive();
    if (model == FormatGT5) {
        queue_.QueueDT1(kGT5SwitchAddress, patchData, kGT5SwitchFirst, kGT5SwitchLast, model);
        return;
    }
    for (const Switch& s : Switches(model)) {
        // Short patch data restores only the switches it covers: with 300 bytes a GT-3 gets bytes
        // 231 to 294 and stops at 310.
        if (s.patchByte >= static_cast<int>(patchData.size())) return;
        live_.SendLive(s.address, patchData[s.patchByte], static_cast<int16_t>(model));
    }
}

} // namespace rw
