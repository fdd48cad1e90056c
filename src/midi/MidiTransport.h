#pragma once
// The MIDI transport: the two ports opened on demand, the paced queue of data-set
// messages, the debounced live sender, the bulk receive, pedal edit and held output,
// and whole patches sent block by block.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "midi/MidiHost.h"
#include "midi/MidiPorts.h"
#include "midi/MidiSettings.h"
#include "midi/Scheduler.h"
#include "patchdata/DataSetMessage.h"
#include "patchdata/cPatch.h"

namespace rw {

// A bulk receive grows its buffer up to this many bytes, then ends.
constexpr std::size_t BulkRxLimit = 16u * 1024u * 1024u;
// Quiet watch ticks that end a bulk dump.
constexpr uint8_t BulkRxQuietTicks = 10;
// How often an open port is checked for its device and its MIDI system still being there.
constexpr int PortWatchMs = 500;

class MidiTransport {
  public:
    MidiTransport(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host);
    ~MidiTransport();
    MidiTransport(const MidiTransport&) = delete;
    MidiTransport& operator=(const MidiTransport&) = delete;

    MidiSettings& Settings() { return settings_; }
    const MidiSettings& Settings() const { return settings_; }

    // Ports. CheckMidiSettings repairs the port settings the caller has just read
    // against the device lists, leaves the right device selected on each port and tells
    // the host about chosen ports that are not there, or that there is no port at all.
    void CheckMidiSettings();
    // The opens a command asks for (a receive, pedal edit, a bulk send): a port that is
    // not there or does not open is told each time. The sends on the way tell it once.
    bool OpenMidiIn();
    void CloseMidiIn();
    bool OpenMidiOut();
    void CloseMidiOut();
    // After the port settings changed: an open port moves to its new device at once (a
    // receive on another input device ends with what it has); a closed one is opened and
    // closed again (the output after its idle time), so that a port that is not there or
    // will not open is told now, as at a command.
    void MoveMidiIn();
    void MoveMidiOut();
    // Before the device lists are shown: an open port whose device or MIDI system went
    // away is closed as lost, a closed port whose MIDI system went away connects to it
    // afresh, and the stored devices are found again by name where the lists moved.
    void RenewMidiPorts();
    IMidiIn& InputPort() { return in_; }
    IMidiOut& OutputPort() { return out_; }

    // The queue: one data-set message of data[first..last] at address.
    void QueueDT1(uint32_t address, std::span<const uint8_t> data, int first, int last, int model);
    void SendNextQueuedSysEx();
    int32_t SysExQueueCount() const { return static_cast<int32_t>(queue_.size()); }
    // Messages ever queued, and how many of them have left the queue: every one queued
    // before the last one sent, sent or replaced. A caller that notes the first before
    // queueing its own can tell how many of them have left.
    uint64_t QueuedTotal() const { return queuedTotal_; }
    uint64_t SentTotal() const { return sentTotal_; }
    // How many have reached the unit, counted as SentTotal is: every one queued before the
    // last one the output has passed on to the device. One on its way is not, nor one
    // lost with its port, until a later one has reached the unit.
    uint64_t DeliveredTotal();
    // How long what waits to go out still takes, from now, at its pace and the wire's: the
    // queue, and what the output has taken that has not left the wire.
    int64_t WaitingUs() const;
    // How long a message of that many bytes takes to leave the queue: the pace, or its
    // wire time where that is longer.
    int64_t QueuedSendUs(std::size_t bytes) const;

    // The live sender: value >= 0 is one data byte, a negative value (bit 15 set) two.
    void SendLive(uint32_t address, int16_t value, int16_t model);
    void FlushLive();

    // Input, bulk receive and pedal edit.
    void ProcessMidiInput();
    void CheckBulkDumpEnd();
    uint32_t BulkRxCount() const { return bulk_ ? bulk_->count : 0; }
    bool BulkReceiving() const { return bulk_.has_value(); }
    // The bulk receive dialog's OK (opens what came, or cancels when nothing did) and
    // Cancel; the dialog closes itself.
    void FinishBulkReceive();
    void CancelBulkReceive();
    void SetGTEditMode(bool& on, std::span<const uint8_t> patchData, int model);
    void SetGTUpdateMode(bool& on, int model);
    bool GTEditMode() const { return gtEditMode_; }
    bool GTUpdateMode() const { return gtUpdateMode_; }

    // Whole patches to a base address, one queued message per message block. A patch
    // for the edit buffer replaces any earlier one for it whose first message has not
    // gone yet: the unit is to play the patch the user is on, not each one on the way.
    void SendGT3Patch(const cPatch& patch, uint32_t address);
    void SendGT5Patch(const cPatch& patch, uint32_t address);
    void SendGT6Patch(const cPatch& patch, uint32_t address);
    // The edit buffer's pedal functions and assigns off, and back from patch data.
    void SwitchOffPedalAssigns(int model);
    void RestorePedalAssigns(std::span<const uint8_t> patchData, int model);

  private:
    struct BulkReceive {
        int16_t port;
        Bytes data;
        uint32_t count = 0;
        uint32_t lastCount = 0;
        uint8_t idleTicks = 0;
    };

    struct Queued {
        Bytes message;
        uint64_t ordinal;   // its place among all messages ever queued, from 0
        uint64_t editPatch; // the edit-buffer patch it belongs to; 0 for any other
        int64_t us;         // how long it takes to send, at the pace or on the wire
    };
    // A queued message the output has taken and not yet passed on to the device.
    struct OnItsWay {
        uint64_t taken; // its place among what the output has taken since it opened
        uint64_t ordinal;
        uint64_t editPatch;
    };

    void SendPatch(const cPatch& patch, uint32_t address, int model);
    void Enqueue(uint32_t address, std::span<const uint8_t> data, int first, int last, int model,
                 uint64_t editPatch);
    void DropWaitingEditPatches();
    // Lost: the port went away (told with why); Stalled: its MIDI system took nothing for
    // some seconds.
    enum class Trouble { Lost, Stalled, WontOpen };

    // Finds and opens the chosen input, telling a failure as at a command.
    bool ReachInputPort();
    bool OpenInputPort();
    // asked: a command wants the port, so a failure is told even when it was before.
    bool OpenOutputPort(bool asked);
    void WatchPorts();
    // The ports told missing whose devices are listed again leave the window's sign.
    void LookForMissingPorts();
    // An open output whose device or MIDI system went since is lost now, before more goes.
    void TakeOutputLoss();
    void OutputLost();
    void InputLost();
    // The output closed idle with messages it had not passed on: they went nowhere.
    void CloseIdleOutput();
    void Say(bool output, Trouble trouble, bool again, PortLoss why = PortLoss::Device);
    // Why a port that is not there when it is to open is missing.
    static PortLoss WhyMissing(const IMidiPort& port);
    // Delivery: the output has just opened (counted afresh); the messages on their way
    // that it has passed on since; whether some it took since it opened have not gone on.
    void OutputOpened();
    void ConfirmDelivered();
    bool Undelivered();
    void StartBulkReceive();
    // cut: the receive passed its size bound, which is told first.
    void EndBulkReceive(bool openIt, bool closeDialog, bool cut = false);
    void ReleaseBuffer();
    void ReceiveSysEx(const MidiMessage& m);
    void PedalControlChange(uint8_t controller, uint8_t value);
    void DeliverPedalValue();
    void LongCtlPress();
    // paceUs: the least time since the last paced message (0 for a live value).
    bool Transmit(const Bytes& message, int64_t dueUs, int64_t paceUs);
    void ForgetLive();
    void ArmPump(int64_t dueUs);
    // Tells the host whether the unit may lack the last edit-buffer patch, when it changed.
    void SetEditBufferBehind(bool behind);

    IScheduler& scheduler_;
    IMidiIn& in_;
    IMidiOut& out_;
    IMidiHost& host_;
    MidiSettings settings_;

    std::unique_ptr<ITimer> sysExTimer_;
    std::unique_ptr<ITimer> midiLiveTimer_;
    std::unique_ptr<ITimer> endOutTimer_;
    std::unique_ptr<ITimer> endInTimer_;
    std::unique_ptr<ITimer> ctlTimer_;
    std::unique_ptr<ITimer> gtEditTimer_;
    std::unique_ptr<ITimer> portWatchTimer_;

    // Per port: connect to the MIDI system afresh before it next opens (it was lost),
    // and whether a loss or a failed open has been told since it last opened.
    bool reconnectOut_ = false, reconnectIn_ = false;
    bool outTroubleSaid_ = false, inTroubleSaid_ = false;
    // What was told is that the port's device is not there (the window names it until
    // it is back).
    bool outMissing_ = false, inMissing_ = false;

    std::deque<Queued> queue_;
    int64_t queuedUs_ = 0; // the queue's messages' send times, summed
    uint64_t queuedTotal_ = 0;
    uint64_t sentTotal_ = 0;
    uint64_t deliveredTotal_ = 0;
    std::deque<OnItsWay> onItsWay_;
    uint64_t taken_ = 0;            // messages the output has taken since it opened
    uint64_t deliveredAtOpen_ = 0;  // its count of those passed on, as it opened
    uint64_t sendingEditPatch_ = 0; // the edit-buffer patch of the last message sent
    bool editBufferBehind_ = false; // an edit-buffer patch was dropped since one went whole
    int64_t pumpDueUs_ = 0;         // when the pump's next tick is due
    int64_t wireFreeUs_ = 0;        // when the last message sent has left the wire

    uint32_t liveAddr_ = 0;
    int16_t liveValue_ = 0;
    int16_t liveMode_ = 0;     // 0: the slot is empty
    bool livePending_ = false; // the slot holds a value that has not gone out

    std::optional<BulkReceive> bulk_;
    bool ownsBuffer_ = false;
    bool gtEditMode_ = false;
    bool gtUpdateMode_ = false;
    uint8_t pedalEditValue_ = 0; // 0 to 127 an EXP value, PedalStepForwards a CTL step
    bool ctlArmed_ = false;
};

} // namespace rw
