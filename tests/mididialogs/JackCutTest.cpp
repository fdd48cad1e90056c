// The whole program over JACK when another client cuts its output's connection to the
// unit, as a patchbay or jack_disconnect does, while a MIDI monitor stays connected to that
// output: a bulk send ends stopped, never Done, and says how many patches reached the
// unit, which holds exactly those and nothing after them; a click cut off says so; once
// the connection is back, the next send goes whole.

#include "JackProgram.h"
#include "controls/SkinButton.h"
#include "patchdata/AddressMap.h"
#include "shell/StatusPanel.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <QRegularExpression>
#include <QTest>

#include <atomic>

namespace rw {
namespace {

// Another client on the server: a MIDI monitor with an input port of its own, which can
// also cut and make connections between other clients' ports.
class Monitor {
  public:
    Monitor() : client_(jack_client_open("monitor", JackNoStartServer, nullptr)) {
        if (!client_) return;
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &Monitor::Process, this);
        jack_activate(client_);
    }
    ~Monitor() {
        if (client_) jack_client_close(client_);
    }
    bool Ready() const { return client_ && in_; }

    // The output port connected to the unit's input, other than this one's: the program's.
    std::string FeedingPort(const std::string& unitInput) const {
        jack_port_t* port = jack_port_by_name(client_, unitInput.c_str());
        const char** from = port ? jack_port_get_all_connections(client_, port) : nullptr;
        const std::string name = from && from[0] ? from[0] : "";
        jack_free(from);
        return name;
    }
    // Listens on port, as a monitor connected to the program's output does.
    bool ListenTo(const std::string& port) {
        return jack_connect(client_, port.c_str(), jack_port_name(in_)) == 0;
    }
    bool Listens() const { return jack_port_connected(in_) > 0; }
    bool Cut(const std::string& from, const std::string& to) {
        return jack_disconnect(client_, from.c_str(), to.c_str()) == 0;
    }
    void Make(const std::string& from, const std::string& to) {
        jack_connect(client_, from.c_str(), to.c_str());
    }
    uint64_t Heard() const { return heard_; }

  private:
    static int Process(jack_nframes_t frames, void* self) {
        auto* me = static_cast<Monitor*>(self);
        me->heard_ += jack_midi_get_event_count(jack_port_get_buffer(me->in_, frames));
        return 0;
    }
    jack_client_t* client_;
    jack_port_t* in_ = nullptr;
    std::atomic<uint64_t> heard_{0};
};

// The slots of the set the unit holds whole, from the first on, and the first slot after
// those that it holds any byte of beyond the one cut off.
struct Held {
    int whole = 0;
    int touchedAfter = -1;
};

Held HeldBy(JackUnit& unit, SyxForm* set, int count) {
    return unit.With([&](SimulatedUnit& u) {
        Held h;
        while (h.whole < count) {
            const PatchPtr p = set->OnePatch(h.whole + 1);
            if (u.PatchAt(PatchBase(FormatGT6, p->Bank(), p->Num())) != p->Patch()) break;
            ++h.whole;
        }
        for (int i = h.whole + 1; i < count && h.touchedAfter < 0; ++i) {
            const PatchPtr p = set->OnePatch(i + 1);
            if (u.At(PatchBase(FormatGT6, p->Bank(), p->Num())) != -1) h.touchedAfter = i;
        }
        return h;
    });
}

TEST_F(JackTest, ABulkSendWhoseConnectionIsCutSaysHowManyPatchesWentAndTheNextSendsAll) {
    constexpr int Patches = 40;
    const struct {
        int txRate;
        int remakeAfterMs; // the cutting client makes the connection again; -1: it does not
    } cases[] = {{1, -1}, {15, -1}, {1, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.txRate) + " ms, made again after " +
                     std::to_string(c.remakeAfterMs) + " ms");
        boxes.clear();
        JackUnit unit(FormatGT6,
                      "gtunit" + std::to_string(c.txRate) + (c.remakeAfterMs >= 0 ? "r" : ""));
        Monitor monitor;
        ASSERT_TRUE(monitor.Ready());
        Connect(unit, c.txRate);
        BulkSendForm* dialog = OpenAndSend(FormatGT6, Cells(Patches));
        ASSERT_NE(dialog, nullptr);
        SyxForm* set = OnlySet();
        ASSERT_TRUE(QueuedArrived(unit));

        emit dialog->StartButton()->Click();
        QElapsedTimer sending;
        sending.start();
        std::string output;
        ASSERT_TRUE(RunUntil(
            [&] { return !(output = monitor.FeedingPort(unit.InputName())).empty(); }, 3000));
        ASSERT_TRUE(monitor.ListenTo(output)) << output;
        RunUntil([&] { return sending.elapsed() >= 3000; }, 4000);
        ASSERT_TRUE(monitor.Listens()) << "the output keeps a connection";
        ASSERT_GT(monitor.Heard(), 0u);
        ASSERT_TRUE(monitor.Cut(output, unit.InputName()));
        if (c.remakeAfterMs >= 0) {
            RunUntil([&] { return sending.elapsed() >= 3000 + c.remakeAfterMs; }, 2000);
            monitor.Make(output, unit.InputName()); // the program may have made it already
        }
        ASSERT_TRUE(RunUntil([&] { return !dialog->Sending(); }, 30000));
        EXPECT_EQ(dialog->StateText(), "Stopped");
        Shoot(dialog, "bulk-send-cut");
        const uint64_t cycles = unit.Cycles();
        const int atStop = Accepted(unit);
        ASSERT_TRUE(RunUntil([&] { return unit.Cycles() > cycles + 40; }, 5000));
        EXPECT_EQ(Accepted(unit), atStop) << "nothing went after the stop";

        const QRegularExpressionMatch said =
            QRegularExpression(R"(^The connection to the unit was cut\.\n(\d+) of 40 patches )"
                               R"(went; (\d+) did not\.$)")
                .match(dialog->PatchText());
        ASSERT_TRUE(said.hasMatch()) << dialog->PatchText().toStdString();
        const int went = said.captured(1).toInt();
        EXPECT_EQ(went + said.captured(2).toInt(), Patches);
        const Held held = HeldBy(unit, set, Patches);
        EXPECT_EQ(held.whole, went) << "the unit holds the patches said to have gone";
        EXPECT_EQ(held.touchedAfter, -1) << "a patch after the one cut off";
        EXPECT_GT(went, 0);
        EXPECT_LT(went, Patches);
        DeliverPosted();
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [](const QString& t) { return t.contains("was cut by another"); }),
                  1);
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [](const QString& t) { return t.contains("not there"); }),
                  0);
        RecordProperty(
            "went_at_" + std::to_string(c.txRate) + "ms_" + std::to_string(c.remakeAfterMs), went);

        // The connection is back: Re-send puts every patch in its slot.
        ASSERT_TRUE(RunUntil([&] { return !monitor.FeedingPort(unit.InputName()).empty(); }, 3000));
        emit dialog->StartButton()->Click();
        ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 60000))
            << dialog->StateText().toStdString() << " " << dialog->PatchText().toStdString();
        // The last messages may still be in the server's cycle when the dialog says Done.
        RunUntil([&] { return HeldBy(unit, set, Patches).whole == Patches; }, 5000);
        EXPECT_EQ(HeldBy(unit, set, Patches).whole, Patches);
        EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
        dialog->close();
        CloseSets();
        RunUntil([&] { return !mdi->Midi().OutputPort().IsOpen(); }, 3000);
    }
}

// A click whose connection is cut 0.1 s into its patch: a box says the connection was cut,
// the sign says the unit may not play the selected patch, and the next click, on the
// connection made again, reaches the unit whole and clears it.
TEST_F(JackTest, AClickWhoseConnectionIsCutSaysSoAndTheNextReachesTheUnit) {
    JackUnit unit(FormatGT6, "gtunit");
    Monitor monitor;
    ASSERT_TRUE(monitor.Ready());
    Connect(unit);
    SyxForm* set = OpenSet(FormatGT6, Cells(4));
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(QueuedArrived(unit));
    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    ASSERT_NE(sign, nullptr);
    const auto click = [&](int col) {
        QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, set->CellCentre(0, col));
    };
    const int before = Accepted(unit);
    click(1);
    std::string output;
    ASSERT_TRUE(
        RunUntil([&] { return !(output = monitor.FeedingPort(unit.InputName())).empty(); }, 3000));
    ASSERT_TRUE(monitor.ListenTo(output));
    ASSERT_TRUE(RunUntil([&] { return Accepted(unit) >= before + 6; }, 3000));
    ASSERT_TRUE(monitor.Cut(output, unit.InputName()));
    ASSERT_TRUE(RunUntil(
        [&] {
            DeliverPosted();
            return !boxes.empty();
        },
        3000));
    EXPECT_TRUE(boxes.front().contains("was cut by another program"))
        << boxes.front().toStdString();
    EXPECT_FALSE(PlaysCurrent(unit, set));
    EXPECT_TRUE(!sign->isHidden() && sign->WholeText().contains("may not play the selected"))
        << sign->WholeText().toStdString();
    Shoot(mdi->statusBar(), "click-cut-sign");

    click(2);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(unit, set); }, 5000));
    EXPECT_TRUE(RunUntil([&] { return sign->isHidden(); }, 3000))
        << sign->WholeText().toStdString();
    EXPECT_EQ(boxes.size(), 1u);
    CloseSets();
}

} // namespace
} // namespace rw
