#pragma once
// Pedal edit (GT Edit) and held output (GT Update). While pedal edit is on the input is
// open, the edit buffer's pedal functions and assigns are off, and the unit's pedals drive
// the pedal target: the CTL pedal steps forwards when released within 1.1 s of its press
// and backwards once when held that long, and EXP values are delivered at most one per
// 25 ms, the latest. GT Update holds the output open.

#include <cstdint>
#include <memory>
#include <span>

#include "midi/BulkReceive.h"
#include "midi/MidiHost.h"
#include "midi/MidiSettings.h"
#include "midi/PatchTransmission.h"
#include "midi/PortManager.h"
#include "midi/Scheduler.h"

namespace rw {

// How long a CTL press lasts before it steps backwards, and how often pedal values go to
// the target at most.
constexpr int CtlLongPressMs = 1100;
constexpr int PedalDeliveryMs = 25;

class PedalEdit : private IInputUser {
  public:
    PedalEdit(IScheduler& scheduler, IMidiHost& host, const MidiSettings& settings,
              PortManager& ports, BulkReceive& receive, PatchTransmission& patches);
    PedalEdit(const PedalEdit&) = delete;
    PedalEdit& operator=(const PedalEdit&) = delete;

    // On return on holds the state reached: false when the port did not open. A bulk
    // receive under way keeps its input, its data and its watch.
    void SetGTEditMode(bool& on, std::span<const uint8_t> patchData, int model);
    void SetGTUpdateMode(bool& on, int model);
    bool GTEditMode() const { return ports_.InputHeld(); }
    bool GTUpdateMode() const { return ports_.OutputHeld(); }

  private:
    // A control change on the first channel drives the target; nothing else does.
    void Received(const MidiMessage& m) override;
    void DeliverPedalValue();
    void LongCtlPress();

    IMidiHost& host_;
    const MidiSettings& settings_;
    PortManager& ports_;
    BulkReceive& receive_;
    PatchTransmission& patches_;
    std::unique_ptr<ITimer> ctlTimer_;
    std::unique_ptr<ITimer> deliveryTimer_;

    uint8_t pedalEditValue_ = 0; // 0 to 127 an EXP value, PedalStepForwards a CTL step
    bool ctlArmed_ = false;      // the CTL press under way may still end as a short one
};

} // namespace rw
