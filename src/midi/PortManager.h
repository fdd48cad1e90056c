#pragma once
// The transport's two ports: chosen from the stored settings, opened when a command or a
// send needs them, the output closed after its idle time unless it is held open, watched
// while open for their device, connection or MIDI system going away, connected afresh
// before they next open, and their troubles told to the host once each. What a port's
// going means for what was on its way belongs to the parts that use them, which the
// ports tell as it happens.

#include <memory>
#include <vector>

#include "midi/MidiHost.h"
#include "midi/MidiPorts.h"
#include "midi/MidiSettings.h"
#include "midi/Scheduler.h"

namespace rw {

// How often an open port is checked for its device and its MIDI system still being there.
constexpr int PortWatchMs = 500;
// How long the output stays open once nothing more is to go.
constexpr int OutputIdleMs = 750;

// What sends through the output: told as the output opens, goes away or closes idle.
class IOutputUser {
  public:
    virtual ~IOutputUser() = default;
    // The output has opened, and was closed before.
    virtual void OutputOpened() {}
    // The open output went away, as why says, or stalled: what waits to go out is dropped.
    // True when something was under way, so that the loss is told.
    virtual bool OutputLost(PortLoss why) = 0;
    // The output has closed idle: true when it held messages it had not passed on, which
    // went nowhere.
    virtual bool OutputClosedIdle() { return false; }
};

// What takes from the input: handed every message that comes, each taking its own kind,
// and told as the input goes away, opens or closes.
class IInputUser {
  public:
    virtual ~IInputUser() = default;
    // One whole message, status byte first.
    virtual void Received(const MidiMessage& m) = 0;
    // The open input went away.
    virtual void InputLost() {}
    // The input is about to open on the chosen device.
    virtual void InputOpening() {}
    // The input has closed.
    virtual void InputClosed() {}
};

class PortManager {
  public:
    PortManager(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host,
                MidiSettings& settings);
    PortManager(const PortManager&) = delete;
    PortManager& operator=(const PortManager&) = delete;

    IMidiIn& Input() { return in_; }
    IMidiOut& Output() { return out_; }
    // Users are told in the order they were added, and stay while the ports may tell them.
    void AddOutputUser(IOutputUser& user) { outputUsers_.push_back(&user); }
    void AddInputUser(IInputUser& user) { inputUsers_.push_back(&user); }

    // Repairs the port settings the caller has just read against the device lists, leaves
    // the right device selected on each port and tells the host about chosen ports that
    // are not there, or that there is no port at all.
    void CheckMidiSettings();
    // Before the device lists are shown: an open port whose device or MIDI system went
    // away is closed as lost, a closed port whose MIDI system went away connects to it
    // afresh, and the stored devices are found again by name where the lists moved.
    void RenewMidiPorts();

    // Opens the chosen output; asked: a command wants it, so that a port that is not there
    // or does not open is told each time (the sends on the way tell it once).
    bool OpenOutput(bool asked);
    // The output open for a send: as it is, or opened now.
    bool EnsureOutputOpen() { return out_.IsOpen() || OpenOutput(false); }
    void CloseOutput();
    // After the port settings changed: the open output moves to its new device at once; a
    // closed one is opened and closes again after its idle time, so that a port that is
    // not there or will not open is told now, as at a command.
    void MoveOutput();
    // Opens the chosen input, telling a failure as at a command.
    bool OpenInput();
    void CloseInput();
    // The closed input tried on the chosen device and closed again, so that a port that is
    // not there or will not open is told now.
    void TryInput();
    // Hands every message waiting at the input to its users.
    void ProcessMidiInput();

    // The output closes after its idle time unless something is sent first, or it is held.
    void StartIdleClose() { idleCloseTimer_->Start(); }
    void StopIdleClose() { idleCloseTimer_->Stop(); }
    // Held open (GT Update): the queue's draining starts no idle close.
    void HoldOutput(bool held) { outputHeld_ = held; }
    bool OutputHeld() const { return outputHeld_; }
    // Held open (GT Edit): the end of a receive does not close the input.
    void HoldInput(bool held) { inputHeld_ = held; }
    bool InputHeld() const { return inputHeld_; }

    // An open output whose device or MIDI system went since is lost now, before more goes.
    void TakeOutputLoss();
    // The open output went away or stalled: closed, told, and connected afresh where its
    // device is there.
    void OutputLost();

  private:
    // Lost: the port went away (told with why); Stalled: its MIDI system took nothing for
    // some seconds.
    enum class Trouble { Lost, Stalled, WontOpen };

    // Finds and opens the chosen input, telling a failure as at a command.
    bool ReachInput();
    void WatchPorts();
    // The ports told missing whose devices are listed again leave the window's sign.
    void LookForMissingPorts();
    void InputLost();
    // The output closed idle with messages it had not passed on: they went nowhere.
    void CloseIdleOutput();
    void Say(bool output, Trouble trouble, bool again, PortLoss why = PortLoss::Device);
    // Why a port that is not there when it is to open is missing.
    static PortLoss WhyMissing(const IMidiPort& port);

    IMidiIn& in_;
    IMidiOut& out_;
    IMidiHost& host_;
    MidiSettings& settings_;
    std::vector<IOutputUser*> outputUsers_;
    std::vector<IInputUser*> inputUsers_;
    std::unique_ptr<ITimer> idleCloseTimer_;
    std::unique_ptr<ITimer> watchTimer_;

    bool outputHeld_ = false, inputHeld_ = false;
    // Per port: connect to the MIDI system afresh before it next opens (it was lost),
    // and whether a loss or a failed open has been told since it last opened.
    bool reconnectOut_ = false, reconnectIn_ = false;
    bool outTroubleSaid_ = false, inTroubleSaid_ = false;
    // What was told is that the port's device is not there (the window names it until
    // it is back).
    bool outMissing_ = false, inMissing_ = false;
};

} // namespace rw
