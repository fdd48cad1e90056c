// The connections dialog: what it shows of the settings, the controller-number mapping of
// its sliders, the hardware-only output list, OK applying and storing everything (open
// ports moved at once, a receive under way not cut off unasked) and Cancel changing
// nothing at all.

#include "mididialogs/ConnectForm.h"
#include "DialogFixture.h"
#include "controls/CheckRadio.h"
#include "controls/HSlider.h"
#include "controls/SkinButton.h"
#include "mididialogs/BulkDumpForm.h"

#include <functional>

#include <QFile>
#include <QListWidget>

namespace rw {
namespace {

// A missing value is recorded as a failure here, before the caller compares the result, so it
// cannot pass for a stored 0 such as the input's port ID. EXPECT is used because gtest's ASSERT
// macros do not compile in a function that returns a value.
int32_t Stored(RegistryStore& store, const char* key, const char* name) {
    int32_t v = 0;
    EXPECT_TRUE(GetRegistryValue(store, key, name, v)) << key << " " << name;
    return v;
}

std::string StoredText(RegistryStore& store, const char* key, const char* name) {
    std::string v;
    EXPECT_TRUE(GetRegistryValue(store, key, name, v)) << key << " " << name;
    return v;
}

TEST(ConnectFormCC, TheSlidersSkipController32) {
    // Below 32 the slider position is the controller number minus one, above it the number minus
    // two: 31 sits at 30, 33 at 31 and 95 at 93, the top position tested.
    const std::pair<int32_t, int> table[] = {{1, 0}, {31, 30}, {33, 31}, {80, 78}, {95, 93}};
    for (const auto& [cc, slider] : table) {
        EXPECT_EQ(CCToSlider(cc), slider) << cc;
        EXPECT_EQ(SliderToCC(slider), cc) << slider;
    }
    // The pairs above sample the mapping; this walks positions 0 to 93. Getting the same position
    // back also proves that no two positions share a controller number.
    for (int v = 0; v <= 93; ++v) {
        EXPECT_NE(SliderToCC(v), 32);
        EXPECT_EQ(CCToSlider(SliderToCC(v)), v);
    }
}

TEST_F(DialogTest, ConnectionsShowsTheSettingsAndOKStoresThemUnchanged) {
    // The slider columns follow from the controller columns: 80 gives 78 and 7 gives 6, while 31
    // and 33 give 30 and 31, the neighbours on either side of the gap. A TxRate of 1 shows as
    // Faster, 15 as Standard.
    struct Case {
        int32_t ctl, pdl, txRate;
        bool autoDetect;
        uint8_t deviceId;
        int ctlSlider, pdlSlider;
        bool faster;
    } cases[] = {{80, 7, 1, false, 16, 78, 6, true}, {31, 33, 15, true, 0, 30, 31, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctl);
        // A reference to the transport's own settings, filled before the dialog is built so that
        // the dialog has these values to show. The checks after Apply read the same object again.
        MidiSettings& s = midi.Settings();
        s.CTLCC = c.ctl;
        s.PDLCC = c.pdl;
        s.TxRate = c.txRate;
        s.BulkRxMode = c.autoDetect;
        s.DeviceID = c.deviceId;
        ConnectForm dialog(midi, *store);
        EXPECT_EQ(dialog.windowTitle(), "MIDI connections...");
        EXPECT_EQ(dialog.CtlSlider()->Value(), c.ctlSlider);
        EXPECT_EQ(dialog.ExpSlider()->Value(), c.pdlSlider);
        EXPECT_EQ(dialog.DeviceSlider()->Value(), c.deviceId);
        EXPECT_EQ(dialog.Faster()->Value(), c.faster);
        EXPECT_EQ(dialog.Standard()->Value(), !c.faster);
        EXPECT_EQ(dialog.AutoDetect()->Value(), c.autoDetect);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(Stored(*store, "Input", "CTLCC"), c.ctl);
        EXPECT_EQ(Stored(*store, "Input", "PDLCC"), c.pdl);
        EXPECT_EQ(Stored(*store, "Multi", "TxRate"), c.txRate);
        // A true flag is stored as -1, not 1.
        EXPECT_EQ(Stored(*store, "Input", "Bulk Rx Mode"), c.autoDetect ? -1 : 0);
        EXPECT_EQ(Stored(*store, "Input", "GT3 Device ID"), c.deviceId);
        // The stored ID is the device's index in the full output list, where the software port
        // takes 0, and not the list row, which is 0 for Unit Out.
        EXPECT_EQ(Stored(*store, "Output", "Port ID"), 1);
        EXPECT_EQ(StoredText(*store, "Output", "Port Name"), "Unit Out");
        EXPECT_EQ(Stored(*store, "Input", "Port ID"), 0);
        EXPECT_EQ(StoredText(*store, "Input", "Port Name"), "Unit In");
        EXPECT_EQ(s.CTLCC, c.ctl);
        EXPECT_EQ(s.TxRate, c.txRate);
    }
}

TEST_F(DialogTest, ConnectionsSliderValuesBecomeControllerNumbers) {
    const std::pair<int, int32_t> table[] = {{30, 31}, {31, 33}, {93, 95}, {0, 1}};
    for (const auto& [slider, cc] : table) {
        // A new dialog for each pair opens on the settings that the previous pass applied, so both
        // sliders are set explicitly.
        ConnectForm dialog(midi, *store);
        dialog.CtlSlider()->SetValue(slider);
        dialog.ExpSlider()->SetValue(slider);
        dialog.Standard()->SetValue(true);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(Stored(*store, "Input", "CTLCC"), cc) << slider;
        EXPECT_EQ(Stored(*store, "Input", "PDLCC"), cc) << slider;
        // Choosing Standard gives a TxRate of 15.
        EXPECT_EQ(midi.Settings().TxRate, 15);
    }
}

TEST_F(DialogTest, ConnectionsListsEveryInputAndOnlyHardwareOutputs) {
    ConnectForm dialog(midi, *store);
    ASSERT_EQ(dialog.List1()->count(), 2);
    EXPECT_EQ(dialog.List1()->item(1)->text(), "Other In");
    EXPECT_EQ(dialog.List1()->currentRow(), 0);
    // With the software port left out, rows and device indexes no longer agree: rows 0 and 1 stand
    // for devices 1 and 2. The row's Qt::UserRole data carries the index, and code that needs a
    // device must read that instead of the row number.
    ASSERT_EQ(dialog.List2()->count(), 2); // not the software synthesiser
    EXPECT_EQ(dialog.List2()->item(0)->text(), "Unit Out");
    EXPECT_EQ(dialog.List2()->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(dialog.List2()->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(dialog.List2()->currentRow(), 0);
    // Listing went through every device; the chosen ones are selected again.
    EXPECT_EQ(in.DeviceIndex(), 0);
    EXPECT_EQ(out.DeviceIndex(), 1);
}

TEST_F(DialogTest, ConnectionsCancelWritesNothingAndChangesNothing) {
    ConnectForm first(midi, *store);
    // Applying once first puts the values into the file, so the byte comparison below would notice
    // a changed value as well as an added one.
    ASSERT_TRUE(first.Apply()); // a store with every value in it
    QFile file(store->FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // This has to be a copy: a reference to the live settings would compare them with themselves
    // at the end.
    const MidiSettings settingsBefore = midi.Settings();

    ConnectForm dialog(midi, *store);
    dialog.List1()->setCurrentRow(1);
    dialog.List2()->setCurrentRow(1);
    dialog.CtlSlider()->SetValue(10);
    dialog.DeviceSlider()->SetValue(5);
    dialog.AutoDetect()->SetValue(false);
    // Emitting the button's signal runs the dialog's own connection from Cancel, which a direct
    // call to reject would bypass.
    emit dialog.CancelButton()->Click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    const MidiSettings& s = midi.Settings();
    EXPECT_EQ(s.MidiInPortID, settingsBefore.MidiInPortID);
    EXPECT_EQ(s.MidiOutPortName, settingsBefore.MidiOutPortName);
    EXPECT_EQ(s.CTLCC, settingsBefore.CTLCC);
    EXPECT_EQ(s.DeviceID, settingsBefore.DeviceID);
    EXPECT_EQ(s.BulkRxMode, settingsBefore.BulkRxMode);
    EXPECT_EQ(in.DeviceIndex(), 0);
    EXPECT_EQ(out.DeviceIndex(), 1);
}

TEST_F(DialogTest, ConnectionsOKMovesAnOpenOutputAtOnce) {
    ASSERT_TRUE(midi.OpenMidiOut());
    ConnectForm dialog(midi, *store);
    dialog.List2()->setCurrentRow(1); // "Other Out", device 2
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(host.panel2, "Tx");
    EXPECT_EQ(midi.Settings().MidiOutPortID, 2);
    EXPECT_EQ(midi.Settings().MidiOutPortName, "Other Out");
    // The panel and settings alone would not show which device is really open. A message is queued
    // and the manual clock moved on until it is sent; the device recorded with it must be the new
    // one, 2.
    midi.QueueDT1(0x0B000000, std::vector<uint8_t>{1}, 0, 0, FormatGT6);
    clock.AdvanceByMs(100);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].device, 2);
}

TEST_F(DialogTest, ConnectionsOKSaysWhichOpenPortCouldNotBeMoved) {
    ASSERT_TRUE(midi.OpenMidiOut());
    ASSERT_TRUE(midi.OpenMidiIn());
    // With no receive under way, OK has no question to ask about moving the input, so the check
    // for empty boxes below covers the refused ports alone.
    midi.CancelBulkReceive();
    bool pedals = true; // the input held open by pedal edit
    midi.SetGTEditMode(pedals, std::vector<uint8_t>(PatchDataSize), FormatGT6);
    ASSERT_TRUE(in.IsOpen() && out.IsOpen());
    // Refusal is switched on after both ports are open; set earlier, it would stop the setup
    // itself from opening them.
    out.refuseOpen = true;
    in.refuseOpen = true;
    ConnectForm dialog(midi, *store);
    dialog.List1()->setCurrentRow(1); // "Other In"
    dialog.List2()->setCurrentRow(1); // "Other Out"
    // Apply still succeeds when neither port can be moved. The failures go to the host, input
    // first, and the empty panels show that no port is left reported as open.
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(host.wontOpen, (std::vector<std::string>{"in Other In", "out Other Out"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(host.panel1, "");
    EXPECT_EQ(host.panel2, "");
}

// OK tries the chosen ports, closed ones too, and says at once which one will not open:
// the unit gone between the lists and OK, or a port its MIDI system will not open. The
// ports close again: nothing needs them open yet.
TEST_F(DialogTest, ConnectionsOKSaysAtOnceWhichChosenPortWillNotOpen) {
    struct Case {
        const char* what;
        // Runs between building the dialog and Apply, so the lists show devices as they were
        // before the change.
        std::function<void(DialogTest&)> spoil;
        std::vector<std::string> lost, wontOpen;
        std::vector<std::string> opened; // what the host was told is there now
    };
    const std::vector<Case> cases{
        {"the unit gone after the lists were shown",
         [](DialogTest& t) {
             // Both chosen indexes still exist after this, but now belong to other devices: input
             // 0 is Other In and output 1 is Other Out. Reporting the unit's ports as lost
             // therefore depends on comparing names, not just indexes.
             t.in.devices = {{"Other In"}};
             t.out.devices = {{"Soft Synth", 0}, {"Other Out"}};
         },
         {"in Unit In", "out Unit Out"},
         {},
         {}},
        {"an output that will not open",
         [](DialogTest& t) { t.out.refuseOpen = true; },
         {},
         {"out Unit Out"},
         {"in"}},
        {"an input that will not open",
         [](DialogTest& t) { t.in.refuseOpen = true; },
         {},
         {"in Unit In"},
         {"out"}},
        {"both there", [](DialogTest&) {}, {}, {}, {"in", "out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case changed the device lists and refusal flags, and the host's records
        // accumulate, so all of them are put back before the dialog is built.
        in.devices = {{"Unit In"}, {"Other In"}};
        out.devices = {{"Soft Synth", 0}, {"Unit Out"}, {"Other Out"}};
        in.refuseOpen = out.refuseOpen = false;
        host.lost.clear();
        host.wontOpen.clear();
        host.opened.clear();
        // The counters run on through the cases, so the check below uses the difference: when both
        // ports are there, one open for the input and one for the output.
        const int opens = in.opens + out.opens;
        ConnectForm dialog(midi, *store);
        c.spoil(*this);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(host.lost, c.lost);
        EXPECT_EQ(host.wontOpen, c.wontOpen);
        EXPECT_EQ(host.opened, c.opened);
        if (c.lost.empty() && c.wontOpen.empty()) {
            EXPECT_EQ(in.opens + out.opens, opens + 2);
        }
        // The input is closed as soon as Apply returns, whereas the output needs the clock to move
        // before it closes.
        EXPECT_FALSE(in.IsOpen());
        clock.AdvanceByMs(1000); // the output closes as after a send
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(host.panel1, "");
        EXPECT_EQ(host.panel2, "");
        // A chosen port that is lost or refuses to open stays chosen in the settings.
        EXPECT_EQ(midi.Settings().MidiInPortName, "Unit In");
        EXPECT_EQ(midi.Settings().MidiOutPortName, "Unit Out");
    }
}

// The unit is off: its chosen ports are not in the lists. No other device is shown as
// chosen, and OK keeps the unit's ports for when it is on.
TEST_F(DialogTest, ConnectionsKeepsAChosenPortThatIsNotThere) {
    in.devices = {{"Other In"}};
    out.devices = {{"Soft Synth", 0}, {"Other Out"}};
    ConnectForm dialog(midi, *store);
    // Other In now has index 0, the stored input ID, and Other Out has index 1, the stored output
    // ID, yet neither row is selected. With no row selected, OK keeps the stored port; with no
    // devices at all, it stores NoMidiPort instead.
    EXPECT_EQ(dialog.List1()->currentRow(), -1);
    EXPECT_EQ(dialog.List2()->currentRow(), -1);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(StoredText(*store, "Input", "Port Name"), "Unit In");
    EXPECT_EQ(StoredText(*store, "Output", "Port Name"), "Unit Out");
    EXPECT_EQ(midi.Settings().MidiOutPortName, "Unit Out");
}

TEST_F(DialogTest, ConnectionsAsksBeforeMovingTheInputOfAReceive) {
    ASSERT_TRUE(midi.OpenMidiIn());
    MidiDialogs().BulkReceive();
    // 80 bytes from 0xF0 to 0xF7, a complete message, so the receive already holds something to
    // keep when it ends.
    const MidiMessage m = SysEx(80);
    Deliver(m);
    {
        // The first question is answered with Cancel, which makes Apply return false and leaves
        // the settings as they were. The same dialog is then applied again with row 1 still
        // selected, and Ok lets the move end the receive.
        answers = {MsgAnswer::Cancel};
        ConnectForm dialog(midi, *store);
        dialog.List1()->setCurrentRow(1);
        EXPECT_FALSE(dialog.Apply()); // the dialog stays, the receive goes on
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(midi.BulkReceiving());
        EXPECT_EQ(midi.Settings().MidiInPortID, 0);
        answers = {MsgAnswer::Ok};
        EXPECT_TRUE(dialog.Apply());
    }
    // The receive's dialog is deleted through a deferred event, so it has to be processed before
    // BulkDumpDialog can be expected to be null.
    Settle();
    ASSERT_EQ(host.documents.size(), 1u); // what had come is kept
    EXPECT_EQ(host.documents[0], m);
    EXPECT_EQ(BulkDumpDialog(), nullptr);
    EXPECT_FALSE(midi.BulkReceiving());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(midi.Settings().MidiInPortID, 1);
    // Moving the input with no receive asks nothing.
    ConnectForm again(midi, *store);
    again.List1()->setCurrentRow(0);
    EXPECT_TRUE(again.Apply());
    // The two boxes are the questions from the earlier Apply calls; this third one added none.
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
} // namespace rw
