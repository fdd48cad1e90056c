#pragma once
// The MIDI transport, as the rest of the program sees it: the two ports opened on demand,
// the paced queue of data-set messages, the debounced live sender, the bulk receive,
// pedal edit and held output, and whole patches sent block by block. Each job is a part
// of its own (PortManager, SysExQueue, LiveSender, BulkReceive, PedalEdit,
// PatchTransmission, each saying what it promises); the transport builds them on one
// another and hands each call to its part.

#include <cstdint>
#include <span>

#include "midi/BulkReceive.h"
#include "midi/LiveSender.h"
#include "midi/MidiHost.h"
#include "midi/MidiPorts.h"
#include "midi/MidiSettings.h"
#include "midi/PatchTransmission.h"
#include "midi/PedalEdit.h"
#include "midi/PortManager.h"
#include "midi/Scheduler.h"
#include "midi/SysExQueue.h"
#include "patchdata/cPatch.h"

namespace rw {

class MidiTransport {
  public:
    MidiTransport(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host);
    ~MidiTransport();
    MidiTransport(const MidiTransport&) = delete;
    MidiTransport& operator=(const MidiTransport&) = delete;

    MidiSettings& Settings() { return settings_; }
    const MidiSettings& Settings() const { return settings_; }

    // Ports (PortManager). The opens a command asks for (a receive, pedal edit, a bulk
    // send): a port that is not there or does not open is told each time. After the port
    // settings changed, MoveMidiIn and MoveMidiOut move an open port to its new device at
    // once (a receive on another input device ends with what it has) and try a closed one.
    void CheckMidiSettings() { ports_.CheckMidiSettings(); }
    bool OpenMidiIn() { return receive_.Open(); }
    void CloseMidiIn() { ports_.CloseInput(); }
    bool OpenMidiOut() { return ports_.OpenOutput(true); }
    void CloseMidiOut() { ports_.CloseOutput(); }
    void MoveMidiIn() { receive_.MoveInput(); }
    void MoveMidiOut() { ports_.MoveOutput(); }
    void RenewMidiPorts() { ports_.RenewMidiPorts(); }
    IMidiIn& InputPort() { return ports_.Input(); }
    IMidiOut& OutputPort() { return ports_.Output(); }

    // The queue (SysExQueue): one data-set message of data[first..last] at address.
    void QueueDT1(uint32_t address, std::span<const uint8_t> data, int first, int last, int model) {
        queue_.QueueDT1(address, data, first, last, model);
    }
    void SendNextQueuedSysEx() { queue_.SendNextQueuedSysEx(); }
    int32_t SysExQueueCount() const { return queue_.SysExQueueCount(); }
    uint64_t QueuedTotal() const { return queue_.QueuedTotal(); }
    uint64_t SentTotal() const { return queue_.SentTotal(); }
    uint64_t DeliveredTotal() { return queue_.DeliveredTotal(); }
    int64_t WaitingUs() const { return queue_.WaitingUs(); }
    int64_t QueuedSendUs(std::size_t bytes) const { return queue_.QueuedSendUs(bytes); }

    // The live sender (LiveSender): value >= 0 is one data byte, a negative value (bit 15
    // set) two.
    void SendLive(uint32_t address, int16_t value, int16_t model) {
        live_.SendLive(address, value, model);
    }
    void FlushLive() { live_.FlushLive(); }

    // Input: what comes goes to the bulk receive (BulkReceive, System Exclusive) and to
    // pedal edit (PedalEdit, control changes).
    void ProcessMidiInput() { ports_.ProcessMidiInput(); }
    void CheckBulkDumpEnd() { receive_.CheckBulkDumpEnd(); }
    uint32_t BulkRxCount() const { return receive_.BulkRxCount(); }
    bool BulkReceiving() const { return receive_.BulkReceiving(); }
    void FinishBulkReceive() { receive_.FinishBulkReceive(); }
    void CancelBulkReceive() { receive_.CancelBulkReceive(); }
    void SetGTEditMode(bool& on, std::span<const uint8_t> patchData, int model) {
        pedal_.SetGTEditMode(on, patchData, model);
    }
    void SetGTUpdateMode(bool& on, int model) { pedal_.SetGTUpdateMode(on, model); }
    bool GTEditMode() const { return pedal_.GTEditMode(); }
    bool GTUpdateMode() const { return pedal_.GTUpdateMode(); }

    // Whole patches to a base address, and the edit buffer's pedal functions and assigns
    // off and back from patch data (PatchTransmission).
    void SendGT3Patch(const cPatch& patch, uint32_t address);
    void SendGT5Patch(const cPatch& patch, uint32_t address);
    void SendGT6Patch(const cPatch& patch, uint32_t address);
    void SwitchOffPedalAssigns(int model) { patches_.SwitchOffPedalAssigns(model); }
    void RestorePedalAssigns(std::span<const uint8_t> patchData, int model) {
        patches_.RestorePedalAssigns(patchData, model);
    }

  private:
    MidiSettings settings_;
    PortManager ports_;
    SysExQueue queue_;
    LiveSender live_;
    PatchTransmission patches_;
    BulkReceive receive_;
    PedalEdit pedal_;
};

} // namespace rw
