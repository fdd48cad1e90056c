#pragma once
// What the transport needs of the program around it: the main window's status bar and
// dialogs, the shared incoming-data buffer with document opening, and the pedal target.

#include <cstdint>
#include <string_view>
#include <vector>

#include "midi/MidiPorts.h"

namespace rw {

// What the unit's pedals drive during pedal edit: the editor, or a running plug-in.
class IPedalTarget {
  public:
    virtual ~IPedalTarget() = default;
    virtual void EditForwards() = 0;
    virtual void EditBackwards() = 0;
    virtual void EditValue(uint8_t value) = 0;
};

class IMidiHost {
  public:
    virtual ~IMidiHost() = default;

    // Status bar panel 1 ("Rx" or "") or 2 ("Tx" or ""), redrawn at once.
    virtual void StatusPanel(int panel, std::string_view text) = 0;
    // The port has opened, also when it was only tried (Connections OK): its device is
    // there now.
    virtual void MidiPortOpened(bool output) = 0;
    // The byte count of a bulk receive, for its dialog when one is open.
    virtual void BulkRxStatus(uint32_t bytes) = 0;
    // A bulk dump ended by itself: the bulk receive dialog closes if it is open.
    virtual void CloseBulkDumpDialog() = 0;
    // A bulk receive passed its size bound and was ended; what came later was lost.
    virtual void BulkRxOverflow(std::size_t limit) = 0;
    // The queue has just sent its last message; a bulk send dialog may queue more.
    virtual void QueueEmpty() = 0;
    // The port's device, its connection to the device (the output's, cut by another
    // program) or the MIDI system went away, as why says: the port is closed, and for the
    // output what was still queued is dropped (a bulk send under way ends there); or the
    // device, or the MIDI system, is not there when the port is to open. Told once for the
    // sends on the way, until the port has opened again, and at each command that needed
    // the port. A cut connection is made again at once where the device is there.
    virtual void MidiPortLost(bool output, std::string_view deviceName, PortLoss why) = 0;
    // The device of a closed port told missing is listed again: the port is there for the
    // next command that needs it.
    virtual void MidiPortBack(bool output) = 0;
    // The output refused every message for some seconds (its MIDI system has stopped
    // running): closed as a lost port is; told as a loss is.
    virtual void MidiOutputStalled(std::string_view deviceName) = 0;
    // The port's device is listed but did not open; told as a loss is.
    virtual void MidiPortWontOpen(bool output, std::string_view deviceName) = 0;
    // A message longer than the output takes whole was not sent.
    virtual void MidiMessageTooLong(std::size_t bytes, std::size_t longest) = 0;
    // Whether the unit may lack the last patch sent for its edit buffer: one was dropped
    // (its port went away or stalled, or did not open), until one has gone whole.
    virtual void EditBufferBehind(bool behind) = 0;
    // The start-up check: the chosen ports whose devices are not listed now (the unit is
    // off or unplugged), "" for a port that is there or not chosen; they stay chosen and
    // are looked for by name when next needed.
    virtual void MidiPortsMissing(std::string_view input, std::string_view output) = 0;
    // The start-up check: no port is chosen, and no MIDI port leads to a device.
    virtual void NoMidiPorts() = 0;

    // The running plug-in, else the editor while it is visible, else none.
    virtual IPedalTarget* PedalTarget() = 0;

    // Makes MIDI input the owner of the shared buffer; false, with nothing changed,
    // when another owner holds it.
    virtual bool TakeFileBuffer() = 0;
    // Gives the shared buffer back (idle) without opening anything.
    virtual void ReleaseFileBuffer() = 0;
    // The received dump becomes the shared buffer's content and opens as a new
    // document; afterwards the buffer is released and idle.
    virtual void OpenReceivedDump(std::vector<uint8_t> bytes) = 0;
};

} // namespace rw
