#pragma once
// The live sender: one pending single value of the unit's edit buffer, sent straight to
// the output past the queue (but on its wire) 125 ms after its last change, or at once
// when a value for another address comes. A value the slot holds, sent or about to be,
// offered again changes nothing.

#include <cstdint>
#include <memory>

#include "midi/MidiSettings.h"
#include "midi/PortManager.h"
#include "midi/Scheduler.h"
#include "midi/SysExQueue.h"

namespace rw {

// How long a live value rests before it goes out.
constexpr int LiveDelayMs = 125;

class LiveSender : private IOutputUser {
  public:
    LiveSender(IScheduler& scheduler, const MidiSettings& settings, PortManager& ports,
               SysExQueue& queue);
    LiveSender(const LiveSender&) = delete;
    LiveSender& operator=(const LiveSender&) = delete;

    // value >= 0 is one data byte, a negative value (bit 15 set) two.
    void SendLive(uint32_t address, int16_t value, int16_t model);
    // The delay's tick: the pending value goes out now.
    void FlushLive();
    // A whole patch sets every value of the unit anew: what the slot still holds goes out
    // before it, and afterwards no value counts as sent already.
    void ForgetLive();

  private:
    // The output went away: a knob's value waiting is dropped (true), and none counts as
    // sent.
    bool OutputLost(PortLoss why) override;
    void Drop();

    IScheduler& scheduler_;
    const MidiSettings& settings_;
    PortManager& ports_;
    SysExQueue& queue_;
    std::unique_ptr<ITimer> delayTimer_;

    uint32_t address_ = 0;
    int16_t value_ = 0;
    int16_t model_ = 0;    // 0: the slot is empty
    bool pending_ = false; // the slot holds a value that has not gone out
};

} // namespace rw
