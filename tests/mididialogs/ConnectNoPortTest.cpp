// The connections dialog when the MIDI system has no port: the empty lists say so, and
// OK, which then stores no port, leaves no port open behind an empty status panel.

#include "DialogFixture.h"
#include "mididialogs/ConnectForm.h"

#include <QListWidget>

namespace rw {
namespace {

TEST_F(DialogTest, ConnectionsSaysWhichKindOfPortWasNotFound) {
    struct Case {
        const char* name;
        std::vector<LoopbackDevice> ins, outs;
        QString inputNote, outputNote;
    };
    const Case cases[] = {
        {"none at all", {}, {}, "No MIDI input port was found.", "No MIDI output port was found."},
        {"only a software output",
         {{"Unit In"}},
         {{"Soft Synth", 0}},
         "",
         "No MIDI output port was found."},
        {"both", {{"Unit In"}}, {{"Unit Out"}}, "", ""},
    };
    for (const Case& c : cases) {
        in.devices = c.ins;
        out.devices = c.outs;
        ConnectForm dialog(midi, *store);
        EXPECT_EQ(dialog.InputNote(), c.inputNote) << c.name;
        EXPECT_EQ(dialog.OutputNote(), c.outputNote) << c.name;
    }
}

TEST_F(DialogTest, ConnectionsOKWithNoDevicesClosesThePortsLeftOpen) {
    ASSERT_TRUE(midi.OpenMidiOut());
    bool pedals = true; // the input open for pedal edit
    const std::vector<uint8_t> patch(PatchDataSize);
    midi.SetGTEditMode(pedals, patch, FormatGT6);
    ASSERT_TRUE(pedals);
    ASSERT_TRUE(out.IsOpen());
    ASSERT_TRUE(in.IsOpen());
    // The interface was unplugged: the system lists no device any more.
    in.devices.clear();
    out.devices.clear();
    ConnectForm dialog(midi, *store);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(midi.Settings().MidiOutPortID, NoMidiPort);
    EXPECT_EQ(midi.Settings().MidiInPortID, NoMidiPort);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(host.panel2, "");
    EXPECT_EQ(host.panel1, "");
}

} // namespace
} // namespace rw
