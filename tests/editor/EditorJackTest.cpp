// The editor's sends end to end: real RtMidi ports over a JACK server on the dummy
// driver, a simulated unit on the other end. A type chosen in the type row reaches the
// unit's edit buffer; Cancel puts the stored patch back there.

#include "../platform/QtApp.h"
#include "EditorFixture.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "editor/ClickImage.h"
#include "patchdata/AddressMap.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"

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

} // namespace
} // namespace rw::test
