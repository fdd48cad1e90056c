// The editor's sends end to end: real RtMidi ports over a JACK server on the dummy
// driver, a simulated unit on the other end. A type chosen in the type row reaches the
// unit's edit buffer; Cancel puts the stored patch back there; an assign target chosen in
// the lists reaches it with its range.

#include "../platform/QtApp.h"
#include "EditorFixture.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "editor/ClickImage.h"

#include "patchdata/AddressMap.h"
#include "patchdata/ParamAddress.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include <QComboBox>

namespace rw::test {
namespace {

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->Running()) << "jackd did not come up";
        ASSERT_TRUE(LoadFixture());
    }
    std::unique_ptr<JackServer> server;
};

TEST_F(JackTest, ATypeChoiceReachesTheUnitAndCancelPutsTheStoredPatchBack) {
    JackUnit unit(FormatGT3, "editorunit");
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut out(MidiApi::Jack);
    RecordingHost host;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().MidiOutPortID = NoMidiPort; // the first port that leads to the unit
    midi.CheckMidiSettings();
    ASSERT_EQ(midi.Settings().MidiOutPortName, unit.InputName());

    FakeOwner owner;
    owner.midi = &midi;
    owner.patch.PatchFormat(FormatGT3);
    owner.patch.Data(5, 33);
    EditForm editor(&midi);
    editor.SetSource(owner, owner.patch);
    editor.show();
    const uint32_t typeByte = EditBuffer(FormatGT3) + 1;
    const auto at = [&](uint32_t a) {
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };

    emit editor.SubFxImage(3)->Clicked();
    ASSERT_TRUE(RunUntil([&] { return at(typeByte) == 3; }, 3000));

    editor.Cancel_Click();
    EXPECT_TRUE(
        RunUntil([&] { return at(typeByte) == 0 && at(EditBuffer(FormatGT3) + 5) == 33; }, 5000));
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    EXPECT_TRUE(owner.writes.empty());
}

TEST_F(JackTest, AnAssignTargetChosenInTheListsReachesTheUnitWithItsRange) {
    JackUnit unit(FormatGT3, "assignunit");
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut out(MidiApi::Jack);
    RecordingHost host;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().MidiOutPortID = NoMidiPort;
    midi.CheckMidiSettings();
    ASSERT_EQ(midi.Settings().MidiOutPortName, unit.InputName());

    FakeOwner owner;
    owner.midi = &midi;
    owner.patch.PatchFormat(FormatGT3);
    owner.patch.Data(248, 5); // assign 1's target: 5
    EditForm editor(&midi);
    editor.SetSource(owner, owner.patch);
    editor.show();
    editor.State().AssignNo = 0;
    editor.State().PageCode = 31;
    editor.BuildEffectPage(-1);
    const auto at = [&](int pos) {
        const uint32_t a = uint32_t(ParamAddress(int16_t(pos), 0x0C000000, FormatGT3));
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };

    // The user picks the next parameter of the same effect.
    QComboBox* params = editor.Combo(3);
    ASSERT_GT(params->count(), 1);
    const int pick = params->currentIndex() == 0 ? 1 : 0;
    params->setCurrentIndex(pick);
    emit params->activated(pick);
    const int t = params->itemData(pick).toInt();
    const auto& w = editor.State().WorkData;
    ASSERT_TRUE(RunUntil(
        [&] {
            return at(247) == t / 128 && at(248) == t % 128 && at(251) == w[251] &&
                   at(252) == w[252];
        },
        3000));
    EXPECT_EQ(w[247] * 128 + w[248], t);
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    editor.Cancel_Click();
}

} // namespace
} // namespace rw::test
