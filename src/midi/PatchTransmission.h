#pragma once
// Whole patches sent to a base address, one queued message per message block of the
// model, and the edit buffer's pedal functions and assigns switched off while the unit's
// pedals drive the editor and set back from patch data afterwards.

#include <cstdint>
#include <span>

#include "midi/LiveSender.h"
#include "midi/MidiSettings.h"
#include "midi/PortManager.h"
#include "midi/SysExQueue.h"
#include "patchdata/cPatch.h"

namespace rw {

class PatchTransmission {
  public:
    PatchTransmission(const MidiSettings& settings, PortManager& ports, SysExQueue& queue,
                      LiveSender& live);

    // A patch for the edit buffer replaces any earlier one for it whose first message has
    // not gone yet: the unit is to play the patch the user is on, not each one on the way.
    void SendPatch(const cPatch& patch, uint32_t address, int model);
    void SwitchOffPedalAssigns(int model);
    void RestorePedalAssigns(std::span<const uint8_t> patchData, int model);

  private:
    const MidiSettings& settings_;
    PortManager& ports_;
    SysExQueue& queue_;
    LiveSender& live_;
};

} // namespace rw
