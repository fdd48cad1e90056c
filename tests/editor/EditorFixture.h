#pragma once
// The editor window over the fixture model data, a librarian window stand-in that
// records what the editor does to it, and a loopback MIDI port whose messages are read
// back as address and data.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../patchdata/ModelFixture.h"
#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "editor/EditForm.h"
#include "editor/PatchOwner.h"
#include "midi/MidiTransport.h"
#include "patchdata/cPatch.h"
#include "platform/MidiLoopback.h"

namespace rw::test {

class FakeOwner : public PatchOwner {
  public:
    cPatch patch;
    bool saveStatus = false;
    std::vector<std::pair<int, uint8_t>> writes;
    int reSends = 0;
    // Where ReSendData sends the stored patch, as the librarian window does.
    MidiTransport* midi = nullptr;

    uint8_t Data(int i) const override { return patch.Data(i); }
    void Data(int i, uint8_t b) override {
        writes.emplace_back(i, b);
        patch.Data(i, b);
        saveStatus = true;
    }
    bool SaveStatus() const override { return saveStatus; }
    void SaveStatus(bool shown) override { saveStatus = shown; }
    void ReSendData() override;
};

struct Sent {
    uint32_t address;
    std::vector<uint8_t> data;
    bool operator==(const Sent&) const = default;
};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A patch of model with bytes given as (position, value).
    static cPatch PatchOf(int model, std::initializer_list<std::pair<int, uint8_t>> bytes = {});
    // Binds the editor to a patch of the fake owner and shows it.
    void Open(const cPatch& p);
    // Lets the live sender and the queue deliver, then takes what the port received.
    std::vector<Sent> Drain();
    // As Drain, each message checked for the model byte and the checksum.
    std::vector<Sent> Decoded(int model);
    // Where position pos of a patch of model lies in the unit's edit buffer.
    static uint32_t EditAddress(int pos, int model);

    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost host;
    std::unique_ptr<MidiTransport> midi;
    FakeOwner owner;
    std::unique_ptr<EditForm> editor;
    std::size_t taken = 0;
};

} // namespace rw::test
