#include "EditorFixture.h"

#include "patchdata/AddressMap.h"
#include "patchdata/ParamAddress.h"

namespace rw::test {

void FakeOwner::ReSendData() {
    ++reSends;
    if (!midi) return;
    switch (patch.PatchFormat()) {
    case FormatGT3:
        midi->SendGT3Patch(patch, EditBuffer(FormatGT3));
        break;
    case FormatGT5:
        midi->SendGT5Patch(patch, EditBuffer(FormatGT5));
        break;
    default:
        midi->SendGT6Patch(patch, EditBuffer(FormatGT6));
        break;
    }
}

void EditorTest::SetUp() {
    // Other tests of this program load the shipped data: the fixture is loaded each time.
    ASSERT_TRUE(LoadFixture());
    out.devices = {{"unit"}};
    midi = std::make_unique<MidiTransport>(clock, in, out, host);
    midi->Settings().MidiOutPortID = 0;
    midi->Settings().DeviceID = 0x10;
    owner.midi = midi.get();
    editor = std::make_unique<EditForm>(midi.get());
    // A fixed text width, so heading places do not depend on the fonts installed.
    editor->SetTextWidth([](const QString& t) { return int(t.size()) * 60; });
}

void EditorTest::TearDown() {
    // The editor goes while the transport and owner it points to still exist.
    editor.reset();
}

cPatch EditorTest::PatchOf(int model, std::initializer_list<std::pair<int, uint8_t>> bytes) {
    cPatch p;
    p.PatchFormat(int16_t(model));
    p.OriginalPatchFormat(int16_t(model));
    for (const auto& [i, b] : bytes) p.Data(i, b);
    return p;
}

void EditorTest::Open(const cPatch& p) {
    // The editor is bound to the owner's copy, so p may be a temporary.
    owner.patch = p;
    editor->SetSource(owner, owner.patch);
    editor->show();
}

std::vector<Sent> EditorTest::Drain() {
    clock.AdvanceByMs(2000);
    std::vector<Sent> got;
    for (; taken < out.sent.size(); ++taken) {
        const MidiMessage& m = out.sent[taken].message;
        // F0 41 dev 00 model 12 a1 a2 a3 a4 data... sum F7
        if (m.size() < 12 || m[0] != 0xF0 || m[5] != 0x12) continue;
        Sent s;
        // Address bytes keep eight bits each: 0C 00 01 50 reads as 0x0C000150.
        s.address = uint32_t(m[6]) << 24 | uint32_t(m[7]) << 16 | uint32_t(m[8]) << 8 | m[9];
        s.data.assign(m.begin() + 10, m.end() - 2);
        got.push_back(s);
    }
    return got;
}

std::vector<Sent> EditorTest::Decoded(int model) {
    // Noted before Drain moves taken, so the loop below also checks messages Drain leaves out.
    const std::size_t from = taken;
    std::vector<Sent> got = Drain();
    const uint8_t modelByte = model == FormatGT3 ? 0x1B : model == FormatGT5 ? 0x04 : 0x46;
    for (std::size_t i = from; i < out.sent.size(); ++i) {
        const MidiMessage& m = out.sent[i].message;
        EXPECT_EQ(m[4], modelByte);
        int sum = 0;
        // Adds address, data and checksum but not F7. Address 0C 00 00 01 with data 03 adds to 16,
        // so a checksum of 112 brings it to 128.
        for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
        EXPECT_EQ(sum % 128, 0) << "checksum of message " << i;
    }
    return got;
}

uint32_t EditorTest::EditAddress(int pos, int model) {
    return uint32_t(ParamAddress(int16_t(pos), int32_t(EditBuffer(model)), int16_t(model)));
}

} // namespace rw::test
