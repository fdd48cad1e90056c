#include "midi/PortManager.h"

namespace rw {
namespace {

// Selects the device named name: the one at id when it has that name, else the first
// one that has it (id then becomes its index). False when no device has it.
template <class Port> bool FindDevice(Port& port, int16_t& id, const std::string& name) {
    port.SetDeviceIndex(id);
    if (port.DeviceName() == name) return true;
    for (int i = 0; i < port.DeviceCount(); ++i) {
        port.SetDeviceIndex(i);
        if (port.DeviceName() == name) {
            id = static_cast<int16_t>(i);
            return true;
        }
    }
    return false;
}

// Repairs one stored port against a device list. A port stored by its name is that
// device wherever the list holds it now; one the list does not hold (the unit is off)
// stays chosen, to be found by name when it is there, and gives false. Otherwise a stored
// index that is out of range counts as none; none takes the first device `fits` accepts,
// and an index without a name that no device confirms becomes none.
template <class Port, class Fits>
bool CheckPort(Port& port, int16_t& id, std::string& name, Fits fits) {
    if (id != NoMidiPort && !name.empty()) return FindDevice(port, id, name);
    const int n = port.DeviceCount();
    if (id != NoMidiPort && (id < 0 || id >= n)) id = NoMidiPort;
    if (id == NoMidiPort) {
        for (int i = 0; i < n; ++i) {
            port.SetDeviceIndex(i);
            if (!fits(port)) continue;
            id = static_cast<int16_t>(i);
            name = port.DeviceName();
            return true;
        }
        return true;
    }
    if (!FindDevice(port, id, name)) id = NoMidiPort;
    return true;
}

// Before a closed port opens: a port that lost its device or its MIDI system connects
// to the system afresh, and the stored device is found again by its name, since the
// list may have changed since the settings were checked (on JACK, a port this program
// opens joins the list of the other direction and can move the others). False when a
// named device is not there; a port stored without a name keeps its index.
template <class Port> void ReconnectIfLost(Port& port, bool& reconnect) {
    if (port.IsOpen() || !(reconnect || port.Gone())) return;
    port.Reconnect();
    reconnect = false;
}

template <class Port>
bool FindStoredDevice(Port& port, bool& reconnect, int16_t& id, const std::string& name) {
    if (port.IsOpen()) return true;
    ReconnectIfLost(port, reconnect);
    return name.empty() || FindDevice(port, id, name);
}

} // namespace

PortManager::PortManager(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host,
                         MidiSettings& settings)
    : in_(in), out_(out), host_(host), settings_(settings) {
    idleCloseTimer_ = scheduler.CreateTimer(OutputIdleMs, [this] {
        idleCloseTimer_->Stop();
        CloseIdleOutput();
    });
    watchTimer_ = scheduler.CreateTimer(PortWatchMs, [this] { WatchPorts(); });
}

void PortManager::CheckMidiSettings() {
    // With no stored port both take the first one that leads to a device, not a software
    // port such as the sequencer's through port.
    const auto leadsToDevice = [](IMidiPort& p) { return p.Technology() == MidiPortTechnology; };
    MidiSettings& s = settings_;
    const bool inThere = CheckPort(in_, s.MidiInPortID, s.MidiInPortName, leadsToDevice);
    const bool outThere = CheckPort(out_, s.MidiOutPortID, s.MidiOutPortName, leadsToDevice);
    // Said once, here: the sends on the way until the port is there say no more.
    inTroubleSaid_ = inMissing_ = !inThere;
    outTroubleSaid_ = outMissing_ = !outThere;
    if (!inThere || !outThere)
        host_.MidiPortsMissing(inThere ? "" : s.MidiInPortName, outThere ? "" : s.MidiOutPortName);
    else if (s.MidiInPortID == NoMidiPort && s.MidiOutPortID == NoMidiPort)
        host_.NoMidiPorts();
    // The pump takes TxRate afresh at every tick.
}

void PortManager::RenewMidiPorts() {
    WatchPorts();
    ReconnectIfLost(out_, reconnectOut_);
    ReconnectIfLost(in_, reconnectIn_);
    // The stored devices where the lists hold them now; one not listed keeps its index.
    MidiSettings& s = settings_;
    if (!out_.IsOpen() && s.MidiOutPortID != NoMidiPort && !s.MidiOutPortName.empty())
        FindDevice(out_, s.MidiOutPortID, s.MidiOutPortName);
    if (!in_.IsOpen() && s.MidiInPortID != NoMidiPort && !s.MidiInPortName.empty())
        FindDevice(in_, s.MidiInPortID, s.MidiInPortName);
}

bool PortManager::ReachInput() {
    if (settings_.MidiInPortID == NoMidiPort) return false;
    // The other port's loss is taken first: connecting afresh may end its connection.
    WatchPorts();
    if (!FindStoredDevice(in_, reconnectIn_, settings_.MidiInPortID, settings_.MidiInPortName)) {
        Say(false, Trouble::Lost, true, WhyMissing(in_));
        return false;
    }
    for (IInputUser* user : inputUsers_) user->InputOpening();
    if (in_.DeviceIndex() != settings_.MidiInPortID && in_.IsOpen()) in_.Close();
    in_.SetDeviceIndex(settings_.MidiInPortID);
    in_.Open();
    if (!in_.IsOpen()) {
        Say(false, Trouble::WontOpen, true);
        return false;
    }
    inTroubleSaid_ = inMissing_ = false;
    host_.MidiPortOpened(false);
    LookForMissingPorts();
    return true;
}

bool PortManager::OpenInput() {
    if (!ReachInput()) return false;
    watchTimer_->Start();
    host_.StatusPanel(1, "Rx");
    return true;
}

void PortManager::TryInput() {
    // Nothing needs it open yet.
    if (settings_.MidiInPortID != NoMidiPort && ReachInput()) in_.Close();
}

void PortManager::ProcessMidiInput() {
    MidiMessage m;
    while (in_.PopMessage(m)) {
        if (m.empty()) continue;
        for (IInputUser* user : inputUsers_) user->Received(m);
    }
}

void PortManager::CloseInput() {
    if (settings_.MidiInPortID != NoMidiPort) in_.Close();
    host_.StatusPanel(1, "");
    for (IInputUser* user : inputUsers_) user->InputClosed();
}

void PortManager::MoveOutput() {
    if (!out_.IsOpen()) {
        // Tried now, as the input is; it closes again as after a send.
        if (settings_.MidiOutPortID != NoMidiPort && OpenOutput(true)) StartIdleClose();
        return;
    }
    CloseOutput();
    OpenOutput(true);
}

bool PortManager::OpenOutput(bool asked) {
    if (settings_.MidiOutPortID == NoMidiPort) return false;
    WatchPorts();
    if (!FindStoredDevice(out_, reconnectOut_, settings_.MidiOutPortID,
                          settings_.MidiOutPortName)) {
        Say(true, Trouble::Lost, asked, WhyMissing(out_));
        return false;
    }
    if (out_.DeviceIndex() != settings_.MidiOutPortID && out_.IsOpen()) out_.Close();
    const bool wasOpen = out_.IsOpen();
    out_.SetDeviceIndex(settings_.MidiOutPortID);
    out_.Open();
    if (!out_.IsOpen()) {
        Say(true, Trouble::WontOpen, asked);
        return false;
    }
    if (!wasOpen)
        for (IOutputUser* user : outputUsers_) user->OutputOpened();
    outTroubleSaid_ = outMissing_ = false;
    host_.MidiPortOpened(true);
    watchTimer_->Start();
    host_.StatusPanel(2, "Tx");
    LookForMissingPorts();
    return true;
}

void PortManager::LookForMissingPorts() {
    MidiSettings& s = settings_;
    if (outMissing_ && !out_.IsOpen() &&
        FindStoredDevice(out_, reconnectOut_, s.MidiOutPortID, s.MidiOutPortName)) {
        outMissing_ = outTroubleSaid_ = false;
        host_.MidiPortBack(true);
    }
    if (inMissing_ && !in_.IsOpen() &&
        FindStoredDevice(in_, reconnectIn_, s.MidiInPortID, s.MidiInPortName)) {
        inMissing_ = inTroubleSaid_ = false;
        host_.MidiPortBack(false);
    }
}

void PortManager::CloseOutput() {
    if (settings_.MidiOutPortID != NoMidiPort) out_.Close();
    host_.StatusPanel(2, "");
}

} // namespace rw
