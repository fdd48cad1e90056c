// Whole patches block by block into a simulated unit, at the queue's pace and never
// faster than the wire, a newer one for the edit buffer replacing one not begun, and the
// pedal and assign switches; a whole patch and the live sender's slot.

#include "PartFixtures.h"

#include "SimulatedUnit.h"
#include "patchdata/AddressMap.h"

#include <functional>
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

TEST_F(PatchTransmissionTest, PatchesGoOutBlockByBlockAndLandWhole) {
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
        patches.SendPatch(p, base, c.model);
        EXPECT_EQ(queue.SysExQueueCount(), static_cast<int>(c.lengths.size()));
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

TEST_F(PatchTransmissionTest, GT3SixteenthBlockAndHighBytes) {
    cPatch p = PatchOf(FormatGT3);
    p.Data(250, 255);
    patches.SendPatch(p, 0x0C000000, FormatGT3);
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

TEST_F(PatchTransmissionTest, PedalAndAssignSwitchesOffAndBack) {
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
        patches.SwitchOffPedalAssigns(c.model);
        clock.AdvanceByMs(1000);
        EXPECT_EQ(Switches(Sent()), c.off);
        out.sent.clear();
        patches.RestorePedalAssigns(patch, c.model);
        clock.AdvanceByMs(1000);
        EXPECT_EQ(Switches(Sent()), c.back);
    }
    out.sent.clear();
    patches.SwitchOffPedalAssigns(4);
    patches.RestorePedalAssigns(patch, 0);
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(out.sent.empty());
}

TEST_F(PatchTransmissionTest, GT6SwitchOffSendsAPendingLiveValueFirstAndTheLastZeroLater) {
    live.SendLive(0x0B000205, 33, 6);
    clock.AdvanceToMs(50);
    patches.SwitchOffPedalAssigns(6);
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

TEST_F(PatchTransmissionTest, AnEditBufferPatchNotBegunIsReplacedByTheNewerOneAndNothingElseIs) {
    SimulatedUnit unit(FormatGT6);
    out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
    std::vector<cPatch> p(4, PatchOf(FormatGT6));
    for (int n = 0; n < 4; ++n) p[n].Data(20, static_cast<uint8_t>(n + 1));
    const uint32_t edit = EditBuffer(FormatGT6);
    const uint32_t slot = UserPatchBase(FormatGT6, 2, 3);

    patches.SendPatch(p[0], edit, FormatGT6);
    clock.AdvanceByMs(16); // the first block of p0 is out: p0 has begun
    ASSERT_EQ(out.sent.size(), 1u);
    patches.SendPatch(p[1], edit, FormatGT6); // waits behind p0
    const uint64_t slotFirst = queue.QueuedTotal();
    patches.SendPatch(p[2], slot, FormatGT6); // a bulk send to a user slot
    const uint64_t slotEnd = queue.QueuedTotal();
    queue.QueueDT1(edit + 0x10, kZeros4, 0, 3, 6); // a single value queued for the edit buffer
    live.SendLive(edit + 0x0100, 9, 6);
    patches.SendPatch(p[3], edit, FormatGT6); // replaces p1, which has not begun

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
        if (AddressOf(m) == edit + 0x10) sentWhenSlotDone = queue.SentTotal();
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
    EXPECT_EQ(queue.SentTotal(), queue.QueuedTotal());
}

TEST_F(PatchTransmissionTest, ClicksFasterThanAPatchLeavesSendTheOneUnderWayAndTheLast) {
    SimulatedUnit unit(FormatGT5);
    out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
    cPatch p = PatchOf(FormatGT5);
    for (int click = 1; click <= 150; ++click) { // one every 20 ms, for 3 s
        p.Data(30, static_cast<uint8_t>(click & 0x7F));
        patches.SendPatch(p, EditBuffer(FormatGT5), FormatGT5);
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
TEST_F(PatchTransmissionTest, TheHostKnowsWhileTheUnitMayLackTheLastEditBufferPatch) {
    const cPatch p = PatchOf(FormatGT6);
    const uint32_t edit = EditBuffer(FormatGT6);
    patches.SendPatch(p, edit, FormatGT6);
    clock.AdvanceByMs(1000);
    EXPECT_FALSE(host.behind);

    patches.SendPatch(p, edit, FormatGT6);
    clock.AdvanceByMs(100); // the patch part way out
    out.StopSystem();
    clock.AdvanceByMs(PortWatchMs + 20);
    ASSERT_EQ(host.lost.size(), 1u);
    EXPECT_TRUE(host.behind);
    patches.SendPatch(p, edit, FormatGT6); // a click while it is away
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(host.behind);

    out.StartSystem();
    patches.SendPatch(p, PatchBase(FormatGT6, 0, 0), FormatGT6); // not the edit buffer
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(host.behind);
    patches.SendPatch(p, edit, FormatGT6);
    clock.AdvanceByMs(23 * 15 - 20);
    EXPECT_TRUE(host.behind) << "its last message has not gone yet";
    clock.AdvanceByMs(200);
    EXPECT_FALSE(host.behind);
}

// A whole patch sets the unit's values anew: the value last sent live counts as
// unsent afterwards, and one still waiting goes out before the patch.
TEST_F(PatchTransmissionTest, WholePatchMakesTheLiveValueNewAgain) {
    constexpr uint32_t A = 0x0B000100;
    cPatch gt6;
    gt6.PatchFormat(FormatGT6);
    struct Case {
        const char* what;
        std::function<void(SendingParts&)> between;
        int liveAfter; // live messages after the patch
    };
    const Case cases[] = {
        {"patch sent", [&](SendingParts& m) { m.patches.SendPatch(gt6, 0x0B000000, FormatGT6); },
         1},
        {"switches restored",
         [&](SendingParts& m) { m.patches.RestorePedalAssigns(gt6.Patch(), FormatGT6); }, 1},
        {"nothing in between", [](SendingParts&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSender t(in, out, host, settings);
        auto& [s, o, m] = t;
        m.live.SendLive(A, 12, 6);
        s.AdvanceToMs(200);
        c.between(m);
        s.AdvanceToMs(3000);
        const std::size_t before = o.sent.size();
        m.live.SendLive(A, 12, 6);
        s.AdvanceToMs(4000);
        EXPECT_EQ(o.sent.size() - before, std::size_t(c.liveAfter));
    }
}

TEST_F(PatchTransmissionTest, PendingLiveValueGoesOutBeforeAWholePatch) {
    cPatch gt6;
    gt6.PatchFormat(FormatGT6);
    live.SendLive(0x0B000100, 12, 6);
    clock.AdvanceToMs(50);
    patches.SendPatch(gt6, 0x0B000000, FormatGT6);
    ASSERT_EQ(out.sent.size(), 1u); // at once, ahead of the queued blocks
    EXPECT_EQ(out.sent[0].message[8], 0x01);
    EXPECT_EQ(out.sent[0].message[10], 12);
    clock.AdvanceToMs(3000);
    for (std::size_t k = 1; k < out.sent.size(); ++k)
        EXPECT_NE(out.sent[k].message.size(), 13u) << k; // no live message after the blocks
}

TEST_F(PatchTransmissionTest, PumpNeverOutrunsTheWire) {
    cPatch gt5;
    for (int i = 0; i < PatchDataSize; ++i) gt5.Data(i, static_cast<uint8_t>(i & 0x7F));
    for (int rate : {15, 1}) {
        SCOPED_TRACE(rate);
        out.sent.clear();
        sentAtUs.clear();
        settings.TxRate = rate;
        // To user slots: patches for the edit buffer would replace each other.
        for (int n = 0; n < 3; ++n) patches.SendPatch(gt5, 0x07000000 + (n << 16), FormatGT5);
        clock.AdvanceByMs(3000);
        ASSERT_EQ(out.sent.size(), 18u);
        ExpectPaced(Sent(), sentAtUs, rate);
        // A 128-byte block holds the next one back by its wire time to the microsecond.
        EXPECT_EQ(sentAtUs[2] - sentAtUs[1], 44800);
        if (rate == 1) {
            // At the faster rate every message is longer on the wire than a tick: the
            // queue drains in exactly the wire time of its bytes.
            int64_t wire = 0;
            for (std::size_t i = 0; i + 1 < out.sent.size(); ++i)
                wire += WireTimeUs(out.sent[i].message.size());
            EXPECT_EQ(sentAtUs.back() - sentAtUs.front(), wire);
        }
    }
}

// A real pump timer may tick ahead of its deadline, so that a busy window still takes the
// tick in time; the port is then given each message with its deadline and holds it. The
// deadlines are those of ticks on time: paced, never ahead of the wire.
TEST_F(PatchTransmissionTest, APumpTickAheadOfItsDeadlineHandsEachMessageOverWithIt) {
    struct HoldingOut : LoopbackMidiOut {
        std::vector<int64_t> dueUs;
        bool SendSysExAt(std::span<const uint8_t> message, int64_t due, int64_t) override {
            dueUs.push_back(due);
            return SendSysEx(message);
        }
    };
    cPatch gt6;
    for (int i = 0; i < PatchDataSize; ++i) gt6.Data(i, static_cast<uint8_t>(i & 0x7F));
    for (int rate : {15, 1}) {
        SCOPED_TRACE(rate);
        out.sent.clear();
        sentAtUs.clear();
        settings.TxRate = rate;
        const int64_t from = clock.NowUs();
        for (uint32_t n = 0; n < 2; ++n) patches.SendPatch(gt6, 0x06000000 + (n << 16), FormatGT6);
        clock.AdvanceByMs(3000);
        ASSERT_EQ(out.sent.size(), 46u); // two user slots: neither replaces the other
        std::vector<int64_t> onTime;
        for (const int64_t at : sentAtUs) onTime.push_back(at - from);

        ManualScheduler s;
        s.TickAheadUs(PumpTickLeadUs);
        HoldingOut o;
        o.devices = out.devices;
        SendingParts m(s, in, o, host, settings);
        std::vector<int64_t> tickUs;
        o.onSend = [&](const MidiMessage&) { tickUs.push_back(s.NowUs()); };
        for (uint32_t n = 0; n < 2; ++n)
            m.patches.SendPatch(gt6, 0x06000000 + (n << 16), FormatGT6);
        s.AdvanceToMs(3000);
        ASSERT_EQ(o.sent.size(), 46u);
        EXPECT_EQ(o.dueUs, onTime);
        for (std::size_t i = 0; i < tickUs.size(); ++i) {
            EXPECT_LE(tickUs[i], o.dueUs[i]) << i;
            EXPECT_GE(tickUs[i], o.dueUs[i] - PumpTickLeadUs) << i;
        }
    }
}

} // namespace
} // namespace rw
