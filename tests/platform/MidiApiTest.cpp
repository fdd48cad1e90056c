// Device names, the device test of an output and the choice of the MIDI system.

#include "platform/MidiApi.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(MidiApi, StoredNamesDropTheAlsaAddress) {
    struct Case {
        const char* port;
        const char* stored;
    };
    // Only an address at the very end goes: the 128:0 inside the last name stays, as do a final
    // number without a colon and a colon without numbers. ALSA may number its clients differently
    // next time, so a stored address could fail to match the same device.
    for (const Case c :
         {Case{"UM-ONE:UM-ONE MIDI 1 24:0", "UM-ONE:UM-ONE MIDI 1"},
          Case{"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
          Case{"unit:in", "unit:in"}, Case{"Synth 2", "Synth 2"},
          Case{"a2j:USB 128:0 (capture): x 20:1", "a2j:USB 128:0 (capture): x"}}) {
        EXPECT_EQ(StoredDeviceName(c.port), c.stored) << c.port;
    }
}

TEST(MidiApi, UnderJackEveryOtherClientsPortLeadsToADevice) {
    struct Case {
        const char* port;
        bool device;
    };
    // JACK adds a suffix such as -01 when a client name is taken, so that form counts as the
    // program's own too. RigwrightX merely begins alike and is another client.
    for (const Case c : {Case{"system:midi_playback_1", true}, Case{"unit:in", true},
                         Case{"Rigwright:Rigwright In", false},
                         Case{"Rigwright-01:Rigwright In", false}, Case{"RigwrightX:in", true}}) {
        EXPECT_EQ(LeadsToDevice(MidiApi::Jack, c.port, "Rigwright"), c.device) << c.port;
    }
}

TEST(MidiApi, WithoutASequencerNoAlsaPortLeadsToADevice) {
    EXPECT_FALSE(
        LeadsToDevice(MidiApi::Alsa, "Midi Through:Midi Through Port-0 14:0", "Rigwright"));
    EXPECT_FALSE(LeadsToDevice(MidiApi::Alsa, "no address", "Rigwright"));
}

TEST(MidiApi, JackWhenTheSettingOrTheEnvironmentSaysSo) {
    // A value inherited from the shell would change the first answer: the same call gives Alsa now
    // and Jack once the variable is set.
    unsetenv("RIGWRIGHT_MIDI_API");
    EXPECT_EQ(ChooseMidiApi(""), MidiApi::Alsa);
    EXPECT_EQ(ChooseMidiApi("JACK"), MidiApi::Jack);
    EXPECT_EQ(ChooseMidiApi("alsa"), MidiApi::Alsa);
    setenv("RIGWRIGHT_MIDI_API", "jack", 1);
    EXPECT_EQ(ChooseMidiApi(""), MidiApi::Jack);
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("RIGWRIGHT_MIDI_API");
}

} // namespace
} // namespace rw
