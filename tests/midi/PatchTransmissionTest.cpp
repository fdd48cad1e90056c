// Whole patches block by block into a simulated unit, and the pedal and assign switches.

#include "TransportFixture.h"

#include "SimulatedUnit.h"
#include "patchdata/AddressMap.h"

#include <numeric>

namespace rw {
namespace {

const std::vector<uint8_t> kZeros4(4, 0);

cPatch PatchOf(int model) {
    cPatch p;
    p.PatchFormat(static_cast<int16_t>(model));
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>((i * 7 + model) & 0x7F));
    return p;
}

void Send(MidiTransport& m, int model, const cPatch& p, uint32_t base) {
    if (model == FormatGT3) m.SendGT3Patch(p, base);
    if (model == FormatGT5) m.SendGT5Patch(p, base);
    if (model == FormatGT6) m.SendGT6Patch(p, base);
}

TEST_F(TransportTest, PatchesGoOutBlockByBlockAndLandWhole) {
    struct Case {
        int model;
        std::vector<int> lengths;
    };
    std::vector<int> gt3{26, 10, 12, 6, 13, 10, 101, 8, 7, 8, 7, 12, 11, 7, 8};
    gt3.resize(23, 16);
    std::vector<int> gt6{42, 17, 7, 16, 11, 124, 9, 8, 9, 7, 11, 16, 3, 9, 9};
    gt6.resize(23, 12);
    const std::vector<Case> cases{
        {FormatGT3, gt3}, {FormatGT5, {24, 128, 48, 128, 14, 12}}, {FormatGT6, gt6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        out.sent.clear();
        SimulatedUnit unit(c.model);
        out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
        const cPatch p = PatchOf(c.model);
        const uint32_t base = EditBuffer(c.model);
        Send(midi, c.model, p, base);
        EXPECT_EQ(midi.SysExQueueCount(), static_cast<int>(c.lengths.size()));
        clock.AdvanceByMs(5000);
        ASSERT_EQ(out.sent.size(), c.lengths.size());
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            const MidiMessage& m = out.sent[k].message;
            EXPECT_EQ(m[6], base >> 24);
            EXPECT_EQ(m[8], k);
            EXPECT_EQ(m[9], 0);
            EXPECT_EQ(static_cast<int>(m.size()) - 12, c.lengths[k]) << k;
        }
        EXPECT_EQ(std::accumulate(c.lengths.begin(), c.lengths.end(), 0), PatchBytes(c.model));
        EXPECT_EQ(unit.Rejected(), 0);
        const auto held = unit.PatchAt(base);
        const auto sent = p.Patch();
        EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + PatchBytes(c.model), held.begin()));
    }
}

TEST_F(TransportTest, GT3SixteenthBlockAndHighBytes) {
    cPatch p = PatchOf(FormatGT3);
    p.Data(250, 255);
    midi.SendGT3Patch(p, 0x0C000000);
    clock.AdvanceToMs(5000);
    const MidiMessage& m = out.sent.at(15).message;
    EXPECT_EQ((std::vector<uint8_t>{m[6], m[7], m[8], m[9]}),
              (std::vector<uint8_t>{0x0C, 0x00, 0x0F, 0x00}));
    for (int j = 0; j < 16; ++j) EXPECT_EQ(m[10 + j], j == 4 ? 0 : p.Data(246 + j)) << j;
}

// Each live or queued switch message as (a3, a4, data bytes).
struct SwitchMsg {
    uint8_t a3, a4;
    std::vector<uint8_t> data;
    bool operator==(const SwitchMsg&) const = default;
};

std::vector<SwitchMsg> Switches(const std::vector<MidiMessage>& sent) {
    std::vector<SwitchMsg> r;
    for (const MidiMessage& m : sent) r.push_back({m[8], m[9], {m.begin() + 10, m.end() - 2}});
    return r;
}

TEST_F(TransportTest, PedalAndAssignSwitchesOffAndBack) {
    std::vector<uint8_t> patch(PatchDataSize);
    std::iota(patch.begin(), patch.end(), 0); // byte i holds i, so the restore shows which byte
    for (auto& b : patch) b &= 0x7F;
    struct Case {
        int model;
        std::vector<SwitchMsg> off;
        std::vector<SwitchMsg> back;
    };
    auto each = [](int first, int count, std::vector<int> bytes) {
        std::vector<SwitchMsg> r;
        for (int k = 0; k < count; ++k)
            r.push_back({static_cast<uint8_t>(first + k),
                         0,
                         {static_cast<uint8_t>(bytes.empty() ? 0 : bytes[k] & 0x7F)}});
        return r;
    };
    const std::vector<Case> cases{
        {FormatGT3, each(0x0D, 10, {}),
         each(0x0D, 10, {231, 238, 246, 262, 278, 294, 310, 326, 342, 358})},
        {FormatGT6, each(0x0C, 11, {}),
         each(0x0C, 11, {277, 280, 289, 298, 310, 322, 334, 346, 358, 370, 382})},
        {FormatGT5, {{0, 4, {0, 0, 0, 0}}}, {{0, 4, {4, 5, 6, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        out.sent.clear();
        midi.SwitchOffPedalAssigns(c.model);
        clock.AdvanceByMs(1000);
        EXPECT_EQ(Switches(Sent()), c.off);
        out.sent.clear();
        midi.RestorePedalAssigns(patch, c.model);
        clock.AdvanceByMs(1000);
        EXPECT_EQ(Switches(Sent()), c.back);
    }
    out.sent.clear();
    midi.SwitchOffPedalAssigns(4);
    midi.RestorePedalAssigns(patch, 0);
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(out.sent.empty());
}

TEST_F(TransportTest, GT6SwitchOffSendsAPendingLiveValueFirstAndTheLastZeroLater) {
    midi.SendLive(0x0B000205, 33, 6);
    clock.AdvanceToMs(50);
    midi.SwitchOffPedalAssigns(6);
    ASSERT_EQ(out.sent.size(), 11u); // the pending value and ten zeros at once
    EXPECT_EQ(out.sent[0].message[10], 33);
    clock.AdvanceToMs(174);
    EXPECT_EQ(out.sent.size(), 11u);
    clock.AdvanceToMs(175);
    ASSERT_EQ(out.sent.size(), 12u);
    EXPECT_EQ(out.sent[11].message[8], 0x16);
}

// The address a sent message wrote to.
uint32_t AddressOf(const MidiMessage& m) {
    return uint32_t(m[6]) << 24 | uint32_t(m[7]) << 16 | uint32_t(m[8]) << 8 | m[9];
}

TEST_F(TransportTest, AnEditBufferPatchNotBegunIsReplacedByTheNewerOneAndNothingElseIs) {
    SimulatedUnit unit(FormatGT6);
    out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
    std::vector<cPatch> p(4, PatchOf(FormatGT6));
    for (int n = 0; n < 4; ++n) p[n].Data(20, static_cast<uint8_t>(n + 1));
    const uint32_t edit = EditBuffer(FormatGT6);
    const uint32_t slot = UserPatchBase(FormatGT6, 2, 3);

    midi.SendGT6Patch(p[0], edit);
    clock.AdvanceByMs(16); // the first block of p0 is out: p0 has begun
    ASSERT_EQ(out.sent.size(), 1u);
    midi.SendGT6Patch(p[1], edit); // waits behind p0
    const uint64_t slotFirst = midi.QueuedTotal();
    midi.SendGT6Patch(p[2], slot); // a bulk send to a user slot
    const uint64_t slotEnd = midi.QueuedTotal();
    midi.QueueDT1(edit + 0x10, kZeros4, 0, 3, 6); // a single value queued for the edit buffer
    midi.SendLive(edit + 0x0100, 9, 6);
    midi.SendGT6Patch(p[3], edit); // replaces p1, which has not begun

    // p0 finishes, the live value went at once, then the slot and the single value in
    // their order, then p3; p1 never.
    std::vector<uint32_t> want{edit, edit + 0x0100};
    for (uint32_t k = 1; k < 23; ++k) want.push_back(edit + k * 0x100);
    for (uint32_t k = 0; k < 23; ++k) want.push_back(slot + k * 0x100);
    want.push_back(edit + 0x10);
    for (uint32_t k = 0; k < 23; ++k) want.push_back(edit + k * 0x100);
    uint64_t sentWhenSlotDone = 0;
    out.onSend = [&](const MidiMessage& m) {
        unit.Receive(m);
        if (AddressOf(m) == edit + 0x10) sentWhenSlotDone = midi.SentTotal();
    };
    clock.AdvanceByMs(5000);
    std::vector<uint32_t> got;
    for (const auto& s : out.sent) got.push_back(AddressOf(s.message));
    EXPECT_EQ(got, want);
    EXPECT_EQ(unit.PatchAt(edit), p[3].Patch());
    EXPECT_EQ(unit.PatchAt(slot), p[2].Patch());
    // The replaced messages count as gone: a bulk sender sees its own ones leave in full.
    EXPECT_EQ(sentWhenSlotDone, slotEnd);
    EXPECT_EQ(slotEnd - slotFirst, 23u);
    EXPECT_EQ(midi.SentTotal(), midi.QueuedTotal());
}

TEST_F(TransportTest, ClicksFasterThanAPatchLeavesSendTheOneUnderWayAndTheLast) {
    SimulatedUnit unit(FormatGT5);
    out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
    cPatch p = PatchOf(FormatGT5);
    for (int click = 1; click <= 150; ++click) { // one every 20 ms, for 3 s
        p.Data(30, static_cast<uint8_t>(click & 0x7F));
        midi.SendGT5Patch(p, EditBuffer(FormatGT5));
        clock.AdvanceByMs(20);
    }
    const int atLastClick = unit.Accepted();
    clock.AdvanceByMs(5000);
    EXPECT_LE(unit.Accepted() - atLastClick, 12); // at most the rest of one, then the last
    const auto held = unit.PatchAt(EditBuffer(FormatGT5));
    const auto last = p.Patch();
    EXPECT_TRUE(std::equal(last.begin(), last.begin() + PatchBytes(FormatGT5), held.begin()));
    EXPECT_LT(unit.Accepted(), 150 * 6 / 2);
}

// The host is told while the unit may lack the last patch sent for its edit buffer: from
// a loss of the output that drops it, or a click while the output is not there, until a
// patch for the edit buffer has gone whole.
TEST_F(TransportTest, TheHostKnowsWhileTheUnitMayLackTheLastEditBufferPatch) {
    const cPatch p = PatchOf(FormatGT6);
    const uint32_t edit = EditBuffer(FormatGT6);
    midi.SendGT6Patch(p, edit);
    clock.AdvanceByMs(1000);
    EXPECT_FALSE(host.behind);

    midi.SendGT6Patch(p, edit);
    clock.AdvanceByMs(100); // the patch part way out
    out.StopSystem();
    clock.AdvanceByMs(PortWatchMs + 20);
    ASSERT_EQ(host.lost.size(), 1u);
    EXPECT_TRUE(host.behind);
    midi.SendGT6Patch(p, edit); // a click while it is away
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(host.behind);

    out.StartSystem();
    midi.SendGT6Patch(p, PatchBase(FormatGT6, 0, 0)); // not the edit buffer
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(host.behind);
    midi.SendGT6Patch(p, edit);
    clock.AdvanceByMs(23 * 15 - 20);
    EXPECT_TRUE(host.behind) << "its last message has not gone yet";
    clock.AdvanceByMs(200);
    EXPECT_FALSE(host.behind);
}

} // namespace
} // namespace rw
