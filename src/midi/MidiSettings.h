#pragma once
// The program-wide MIDI settings. The shell reads them from the stored settings into the
// transport's one copy (MidiTransport::Settings) and writes them back from there.

#include <cstdint>
#include <string>

namespace rw {

// A port index that names no port.
constexpr int16_t NoMidiPort = -99;

struct MidiSettings {
    int16_t MidiInPortID = NoMidiPort; // index into the input device list
    std::string MidiInPortName;        // that device's name; "" when none
    int16_t MidiOutPortID = NoMidiPort;
    std::string MidiOutPortName;
    uint8_t DeviceID = 0;    // the unit's System Exclusive device ID, 0 to 31
    int32_t CTLCC = 80;      // controller number of the unit's CTL pedal
    int32_t PDLCC = 7;       // controller number of the unit's EXP pedal
    bool BulkRxMode = true;  // end a bulk dump by itself when the input goes quiet
    int32_t TxRate = 15;     // queue pump interval in ms: 15 standard, 1 faster
    std::string MidiApiName; // "jack" puts the ports on JACK (ChooseMidiApi); else ALSA
};

} // namespace rw
