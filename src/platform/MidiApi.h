#pragma once
// Which MIDI system the ports use, and how a device of it is named and judged.

#include <string>
#include <string_view>

namespace rw {

enum class MidiApi { Alsa, Jack };

// JACK when the setting or the environment variable RIGWRIGHT_MIDI_API says "jack";
// the ALSA sequencer otherwise.
MidiApi ChooseMidiApi(std::string_view setting);

// A device name as the program keeps it: without ALSA's trailing " client:port", which
// changes when a device is plugged in again.
std::string StoredDeviceName(std::string_view portName);

// The sequencer address at the end of an ALSA port name as RtMidi gives it ("... c:p");
// false when it has none.
bool AlsaPortAddress(std::string_view portName, int& client, int& port);

// Whether a port leads to a device rather than to software. Under JACK, a port of any
// client but the program's own (named ownClient, with or without JACK's "-NN" suffix);
// under ALSA, a port the sequencer marks as hardware.
bool LeadsToDevice(MidiApi api, std::string_view portName, std::string_view ownClient);

} // namespace rw
