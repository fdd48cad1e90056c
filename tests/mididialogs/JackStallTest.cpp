// The whole program over JACK when the server is held up during a bulk send: held up for
// less than a stall, the send goes on where it was, at its pace; held up for longer, it
// ends "Stopped", and what it dropped never reaches the unit, however long after the
// server goes on. Each message the unit gets comes no sooner after the one before than
// the pacing allows.

#include "JackProgram.h"
#include "controls/SkinButton.h"
#include "midi/WireTime.h"
#include "patchdata/AddressMap.h"
#include "shell/StatusPanel.h"

#include <signal.h>

#include <QTest>

#include <algorithm>
#include <sstream>

namespace rw {
namespace {

uint32_t AddressOf(const MidiMessage& m) {
    return uint32_t{m[6]} << 24 | uint32_t{m[7]} << 16 | uint32_t{m[8]} << 8 | m[9];
}

// The unit's arrivals from index from on that came sooner after the one before, in frames
// of the server's clock (where the port has them, however late the cycles ran), than the
// transmit interval or the wire time of the one before, whichever is longer.
std::string TooSoon(JackUnit& unit, std::size_t from, int txRateMs) {
    const std::vector<jack_nframes_t> at = unit.ArrivalFrames();
    const std::vector<MidiMessage> got = unit.Received();
    std::ostringstream said;
    int count = 0;
    for (std::size_t i = from + 1; i < at.size(); ++i) {
        const int64_t paceUs = std::max<int64_t>(txRateMs * 1000, WireTimeUs(got[i - 1].size()));
        const int64_t gap = static_cast<jack_nframes_t>(at[i] - at[i - 1]);
        if (gap * 1000000 >= paceUs * JackServer::SampleRate || ++count > 5) continue;
        said << "message " << i << " " << gap << " frames after the one before, paced " << paceUs
             << " us; ";
    }
    if (count > 5) said << count << " in all";
    return said.str();
}

TEST_F(JackTest, AServerHeldUpForLessThanAStallHoldsUpABulkSendWithoutABurstOrALoss) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    BulkSendForm* dialog = OpenAndSend(FormatGT6, Cells(6));
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    ASSERT_TRUE(QueuedArrived(unit)); // the set's own current patch goes first
    const std::size_t from = unit.Received().size();
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return unit.Received().size() - from > 20; }, 5000));
    Server().Signal(SIGSTOP);
    RunUntil([] { return false; }, 1200);
    Server().Signal(SIGCONT);
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 10000))
        << dialog->StateText().toStdString();
    RunUntil([&] { return unit.Received().size() - from >= 6 * 23; }, 3000);
    EXPECT_EQ(unit.Received().size() - from, 6u * 23u);
    EXPECT_EQ(TooSoon(unit, from, 15), "");
    unit.With([&](SimulatedUnit& u) {
        EXPECT_EQ(u.Rejected(), 0);
        for (int i = 1; i <= 6; ++i) {
            const PatchPtr p = set->OnePatch(i);
            EXPECT_EQ(u.PatchAt(PatchBase(FormatGT6, p->Bank(), p->Num())), p->Patch()) << i;
        }
        return 0;
    });
    EXPECT_TRUE(boxes.empty());
    dialog->close();
    CloseSets();
}

TEST_F(JackTest, AStalledBulkSendSendsNothingMoreAndTheNextStartsAtItsFirstMessageAtItsPace) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    BulkSendForm* dialog = OpenAndSend(FormatGT6, Cells(20));
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    ASSERT_TRUE(QueuedArrived(unit));
    const std::size_t from = unit.Received().size();
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return unit.Received().size() - from > 30; }, 5000));
    Server().Signal(SIGSTOP);
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Stopped"; }, 10000))
        << dialog->StateText().toStdString();
    const std::size_t atStop = unit.Received().size();
    Server().Signal(SIGCONT);
    ASSERT_TRUE(CyclesPass(unit, 300)); // anything still held would arrive in these
    EXPECT_EQ(unit.Received().size(), atStop) << "what was dropped went later";
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(TooSoon(unit, from, 15), "");

    const std::size_t again = unit.Received().size();
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return unit.Received().size() - again >= 46; }, 5000))
        << unit.Received().size() - again;
    const PatchPtr first = set->OnePatch(1);
    EXPECT_EQ(AddressOf(unit.Received()[again]), PatchBase(FormatGT6, first->Bank(), first->Num()));
    EXPECT_EQ(TooSoon(unit, again, 15), "");
    dialog->close();
    CloseSets();
}

// A 40-patch set sent at each speed, the server stopped for a second three times on the
// way: all 920 messages reach the unit, and none leaves the port sooner after the one
// before than its wire time or the pace, counted in the frames of the server's clock.
TEST_F(JackTest, CyclesMadeLateNeverBringABulkSendsMessagesCloserThanTheWireOrThePace) {
    for (const int txRate : {15, 1}) {
        SCOPED_TRACE("every " + std::to_string(txRate) + " ms");
        boxes.clear();
        JackUnit unit(FormatGT6, "unit" + std::to_string(txRate));
        Connect(unit, txRate);
        BulkSendForm* dialog = OpenAndSend(FormatGT6, Cells(40));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QueuedArrived(unit));
        const std::size_t from = unit.Received().size();
        emit dialog->StartButton()->Click();
        for (const std::size_t stopAt : {200u, 450u, 700u}) {
            ASSERT_TRUE(RunUntil([&] { return unit.Received().size() - from >= stopAt; }, 60000));
            Server().Signal(SIGSTOP);
            RunUntil([] { return false; }, 1000); // held up for a second, short of a stall
            Server().Signal(SIGCONT);
        }
        ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 60000))
            << dialog->StateText().toStdString();
        // Done once the last patch is queued; it is on its way until the queue is empty.
        RunUntil([&] { return unit.Received().size() - from >= 40 * 23; }, 30000);
        ASSERT_TRUE(QueuedArrived(unit));
        EXPECT_EQ(unit.Received().size() - from, 40u * 23u);
        EXPECT_EQ(TooSoon(unit, from, txRate), "");
        EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().toStdString());
        dialog->close();
        CloseSets();
    }
}

// A click, the server stopped 0.1 s later, two clicks while it is stopped and a continue,
// four times: nothing the unit had before a stop comes again, no two messages closer than
// the wire and the pace allow, and afterwards the unit plays the selected patch or the
// status bar says it may not.
TEST_F(JackTest, ClicksAroundAStoppedServerNeitherRepeatNorCrowdAndTheWindowSaysWhatTheUnitLacks) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    SyxForm* set = OpenSet(FormatGT6, Cells(16));
    ASSERT_NE(set, nullptr);
    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    ASSERT_NE(sign, nullptr);
    const auto click = [&](int row, int col) {
        QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, set->CellCentre(row, col));
    };
    const auto saysUnitLacksIt = [&] {
        return !sign->isHidden() && sign->WholeText().contains("may not play the selected patch");
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t from = unit.Received().size();
        click(round, 0);
        // About 0.1 s into the patch.
        ASSERT_TRUE(RunUntil([&] { return unit.Received().size() - from >= 6; }, 5000));
        Server().Signal(SIGSTOP);
        const std::vector<MidiMessage> before = unit.Received();
        ASSERT_TRUE(RunUntil(
            [&] {
                return int(std::count_if(boxes.begin(), boxes.end(), [](const QString& t) {
                           return t.contains("takes no more messages");
                       })) == round + 1;
            },
            6000));
        click(round, 1);
        click(round, 2);
        Server().Signal(SIGCONT);
        // The cycles in which what the port held before the stop would come again.
        const uint64_t cycles = unit.Cycles();
        ASSERT_TRUE(RunUntil([&] { return unit.Cycles() > cycles + 40; }, 5000));
        ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(unit, set) || saysUnitLacksIt(); }, 5000));
        if (round == 0) Shoot(mdi->statusBar(), "unit-lacks-patch-sign");
        const std::vector<MidiMessage> now = unit.Received();
        for (std::size_t i = before.size(); i < now.size(); ++i)
            EXPECT_EQ(std::find(before.begin() + std::ptrdiff_t(from), before.end(), now[i]),
                      before.end())
                << "message " << i << " came again after the stop";
        EXPECT_EQ(TooSoon(unit, from, 15), "");
    }
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    CloseSets();
}

} // namespace
} // namespace rw
