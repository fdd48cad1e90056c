// End to end over a JACK server on the dummy driver: the whole program's main window with
// real RtMidi ports, its File > Load, File > Send and the dialogs, against a simulated unit
// on JACK ports of its own. With RIGWRIGHT_SCREENSHOTS naming a folder, each dialog is
// also saved there as a picture half way through its transfer.

#include "JackProgram.h"
#include "controls/SkinButton.h"
#include "mididialogs/ConnectForm.h"
#include "patchdata/AddressMap.h"

#include <QAction>
#include <QListWidget>
#include <QMessageBox>

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace rw {
namespace {

cPatch PatchOfSlot(int slot) {
    cPatch p;
    p.PatchFormat(FormatGT6);
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>((i * 7 + slot) & 0x7F));
    for (int i = 0; i < 16; ++i) p.Data(i, static_cast<uint8_t>('A' + (slot + i) % 26));
    return p;
}

TEST_F(JackTest, AFullGT6DumpAtWireSpeedOpensAsOneSetEqualToWhatTheUnitSent) {
    JackUnit unit(FormatGT6, "unit");
    constexpr int Slots = 140;
    struct Area {
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Area> system = {
        {0x02000000, {1, 2, 3, 4}},                   // global settings
        {0x02040000, std::vector<uint8_t>(12, 0x31)}, // user harmonist scale 1
        {0x02040100, std::vector<uint8_t>(12, 0x32)}, // scale 2
        {0x02060200, {9, 8, 7, 6, 5, 4, 3, 2, 1}},    // custom preamp 3
    };
    std::vector<uint8_t> dump;
    unit.With([&](SimulatedUnit& u) {
        for (int slot = 0; slot < Slots; ++slot)
            u.StorePatch(UserPatchBase(FormatGT6, slot / 4, slot % 4), PatchOfSlot(slot));
        for (const Area& a : system) u.StoreArea(a.address, a.bytes);
        for (const auto& t : u.BulkDump())
            dump.insert(dump.end(), t.message.begin(), t.message.end());
        return 0;
    });
    Connect(unit);
    mdi->Menus().mnuBulkRx->trigger();
    BulkDumpForm* dialog = BulkDumpDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(BufferState, BufferMidiIn);
    ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
    std::thread sender([&] { unit.SendDump(0, 0); }); // at wire speed: about 30 s
    const QString all = QString::number(dump.size());
    RunUntil([&] { return dialog->StatusText().toUInt() >= dump.size() / 2; }, 60000);
    Shoot(dialog, "bulk-receive");
    const bool counted = RunUntil([&] { return dialog->StatusText() == all; }, 60000);
    sender.join();
    ASSERT_TRUE(counted) << dialog->StatusText().toStdString() << " of " << dump.size();
    emit dialog->OkButton()->Click();
    ExpectAllPutAway();

    SyxForm* set = OnlySet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->PatchNumber() / 256, Slots);
    for (int slot = 0; slot < Slots; ++slot) {
        const PatchPtr p = set->OnePatch(slot + 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Bank(), slot / 4);
        EXPECT_EQ(p->Num(), slot % 4);
        EXPECT_EQ(p->Patch(), PatchOfSlot(slot).Patch()) << slot;
    }
    for (const Area& a : system) {
        const SysDataRange r =
            GetSysDataRange(FormatGT6, uint8_t(a.address >> 16), uint8_t(a.address >> 8));
        for (int i = r.first; i <= r.last; ++i)
            EXPECT_EQ(set->SysData(i), a.bytes[std::size_t(i - r.first)]) << i;
    }
    CloseSets();
}

TEST_F(JackTest, CancelInTheMiddleAndCancelOfALoadWithNothingLeaveNothingBehind) {
    JackUnit unit(FormatGT6, "unit");
    std::size_t dumpBytes = 0;
    unit.With([&](SimulatedUnit& u) {
        for (int slot = 0; slot < 12; ++slot)
            u.StorePatch(UserPatchBase(FormatGT6, slot / 4, slot % 4), PatchOfSlot(slot));
        for (const auto& t : u.BulkDump()) dumpBytes += t.message.size();
        return 0;
    });
    Connect(unit);
    // Nothing arrives: Cancel gives everything back at once.
    mdi->Menus().mnuBulkRx->trigger();
    ASSERT_NE(BulkDumpDialog(), nullptr);
    emit BulkDumpDialog()->CancelButton()->Click();
    ExpectAllPutAway();
    EXPECT_EQ(SyxForms.Count(), 0);

    // Cancel half way: what came and what comes later is not kept.
    mdi->Menus().mnuBulkRx->trigger();
    BulkDumpForm* dialog = BulkDumpDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
    std::thread sender([&] { unit.SendDump(0, 0); });
    RunUntil([&] { return dialog->StatusText().toUInt() > dumpBytes / 3; }, 20000);
    EXPECT_GT(dialog->StatusText().toUInt(), 0u);
    emit dialog->CancelButton()->Click();
    ExpectAllPutAway();
    sender.join();
    // The cycles in which the rest of the dump reaches the program.
    ASSERT_TRUE(CyclesPass(unit, 20));
    EXPECT_EQ(SyxForms.Count(), 0);
    ExpectAllPutAway();
}

TEST_F(JackTest, AFullGT6SetSentWithTheDialogArrivesPatchForPatch) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit, 1); // faster: the set takes its wire time, about 30 s
    std::vector<std::pair<int, int>> cells;
    for (int slot = 0; slot < 140; ++slot) cells.emplace_back(slot / 4, slot % 4);
    cells.emplace_back(TempBank, 0);
    BulkSendForm* dialog = OpenAndSend(FormatGT6, cells);
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    ASSERT_TRUE(QueuedArrived(unit)); // the set's own current patch goes first
    const int before = Accepted(unit);
    emit dialog->StartButton()->Click();
    const int all = int(cells.size()) * 23;
    RunUntil([&] { return Accepted(unit) - before >= all / 2; }, 60000);
    dialog->ProgressTick();
    Shoot(dialog, "bulk-send");
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 90000));
    RunUntil([&] { return Accepted(unit) - before >= all; }, 30000); // the queue drains
    EXPECT_EQ(Accepted(unit) - before, all);
    unit.With([&](SimulatedUnit& u) {
        EXPECT_EQ(u.Rejected(), 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const PatchPtr p = set->OnePatch(int(i) + 1);
            const uint32_t at = PatchBase(FormatGT6, p->Bank(), p->Num());
            EXPECT_EQ(u.PatchAt(at), p->Patch()) << i;
        }
        return 0;
    });
    EXPECT_EQ(dialog->ProgressText(), "100%");
    dialog->close();
    CloseSets();
}

TEST_F(JackTest, OneGT5PatchAndEachModelsTemporaryPatchArriveWhereTheyBelong) {
    struct Case {
        int model;
        std::pair<int, int> cell;
        uint32_t address;
        int messages;
    } cases[] = {{FormatGT5, {0, 0}, 0x07000000, 6},
                 {FormatGT3, {TempBank, 0}, 0x0B000000, 23},
                 {FormatGT5, {TempBank, 0}, 0x0A000000, 6},
                 {FormatGT6, {TempBank, 0}, 0x0A000000, 23}};
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        JackUnit unit(c.model, "unit" + std::to_string(serial++));
        Connect(unit);
        BulkSendForm* dialog = OpenAndSend(c.model, {c.cell});
        ASSERT_NE(dialog, nullptr);
        SyxForm* set = OnlySet();
        ASSERT_TRUE(QueuedArrived(unit));
        const int before = Accepted(unit);
        emit dialog->StartButton()->Click();
        ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 10000));
        RunUntil([&] { return Accepted(unit) - before >= c.messages; }, 3000);
        EXPECT_EQ(Accepted(unit) - before, c.messages);
        unit.With([&](SimulatedUnit& u) {
            const auto held = u.PatchAt(c.address);
            const auto sent = set->OnePatch(1)->Patch();
            EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + PatchBytes(c.model), held.begin()));
            return 0;
        });
        dialog->close();
        CloseSets();
        // The output closes by itself before the next unit's ports are looked up.
        RunUntil([&] { return !mdi->Midi().OutputPort().IsOpen(); }, 3000);
    }
}

TEST_F(JackTest, CancelWhileSendingStopsAtAPatchBoundary) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    BulkSendForm* dialog = OpenAndSend(FormatGT6, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}});
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QueuedArrived(unit));
    const int before = Accepted(unit);
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return Accepted(unit) - before > 30; }, 10000));
    dialog->close(); // in the second patch
    // The second patch goes whole, and the output closes once idle.
    ASSERT_TRUE(RunUntil([&] { return !mdi->Midi().OutputPort().IsOpen(); }, 5000));
    ASSERT_TRUE(CyclesPass(unit, 4));
    EXPECT_EQ(Accepted(unit) - before, 46);
    CloseSets();
}

TEST_F(JackTest, TheConnectionsDialogListsTheUnitsPortsAndNotTheProgramsOwn) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    ConnectForm dialog(mdi->Midi(), *store_, mdi.get());
    dialog.show();
    const auto names = [](QListWidget* list) {
        QStringList r;
        for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
        return r;
    };
    EXPECT_TRUE(names(dialog.List1()).contains(QString::fromStdString(unit.OutputName())));
    EXPECT_EQ(names(dialog.List2()), QStringList{QString::fromStdString(unit.InputName())});
    EXPECT_EQ(dialog.List1()->currentItem()->text().toStdString(), unit.OutputName());
    EXPECT_EQ(dialog.List2()->currentRow(), 0);
    Shoot(&dialog, "connections");
    emit dialog.CancelButton()->Click();
}

// A JACK client that takes every port left in its server's table.
class PortTableFiller {
  public:
    PortTableFiller() : client_(jack_client_open("filler", JackNoStartServer, nullptr)) {
        for (int i = 0; client_ && i < 64; ++i) {
            const std::string name = "p" + std::to_string(i);
            if (!jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput,
                                    0))
                break;
            ++taken_;
        }
    }
    ~PortTableFiller() {
        if (client_) jack_client_close(client_);
    }
    int Taken() const { return taken_; }

  private:
    jack_client_t* client_;
    int taken_ = 0;
};

// OK names at once, one box each, a chosen port that will not open: the output when the
// server's table of ports is full, and both ports of a unit gone between the lists and OK.
TEST_F(JackTest, ConnectionsOKNamesAtOnceEachChosenPortThatWillNotOpen) {
    StopServer();
    StartServer(8); // the dummy driver's four ports, the unit's two, and two more
    auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    Connect(*unit);
    mdi->Midi().Settings().MidiInPortID = NoMidiPort; // only the output is chosen
    {
        const PortTableFiller filler;
        ASSERT_GT(filler.Taken(), 0);
        ConnectForm dialog(mdi->Midi(), *store_, mdi.get());
        emit dialog.OkButton()->Click();
        DeliverPosted();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains("could not be opened") &&
                    boxes[0].contains(QString::fromStdString(unit->InputName())))
            << boxes[0].toStdString();
        std::unique_ptr<QMessageBox> box(
            BuildMessageBox({boxes[0], MsgIcon::Exclamation, MsgButtons::Ok, 0}, mdi.get()));
        box->show();
        Shoot(box.get(), "connections-ok-port-wont-open");
    }
    Connect(*unit);
    ConnectForm dialog(mdi->Midi(), *store_, mdi.get());
    const QString in = QString::fromStdString(unit->OutputName());
    const QString out = QString::fromStdString(unit->InputName());
    unit.reset();
    emit dialog.OkButton()->Click();
    DeliverPosted();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[1].contains("input") && boxes[1].contains(in)) << boxes[1].toStdString();
    EXPECT_TRUE(boxes[2].contains("output") && boxes[2].contains(out)) << boxes[2].toStdString();
}

// The unit's dump messages, only the first count of them (all with count -1), with the
// model byte changed when given.
std::vector<SimulatedUnit::Timed> DumpOf(JackUnit& unit, std::size_t count, int modelByte = -1) {
    auto dump = unit.With([](SimulatedUnit& u) { return u.BulkDump(); });
    dump.resize(std::min(count, dump.size()));
    if (modelByte >= 0)
        for (auto& t : dump) t.message[4] = uint8_t(modelByte);
    return dump;
}

// Sends timed messages at wire speed from the unit's output.
void SendTimed(JackUnit& unit, const std::vector<SimulatedUnit::Timed>& dump) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& t : dump) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(t.atUs));
        unit.Send(t.message);
    }
}

std::size_t BytesOf(const std::vector<SimulatedUnit::Timed>& dump) {
    std::size_t n = 0;
    for (const auto& t : dump) n += t.message.size();
    return n;
}

// The dump with a timing clock byte in the middle of every message, as a unit that
// sends its clock sends it.
std::vector<SimulatedUnit::Timed> Clocked(std::vector<SimulatedUnit::Timed> dump) {
    for (auto& t : dump)
        t.message.insert(t.message.begin() + std::ptrdiff_t(t.message.size() / 2), 0xF8);
    return dump;
}

TEST_F(JackTest, ADumpCutInsideAPatchOpensOnlyTheWholePatchesAndSaysSo) {
    std::vector<QString> boxes;
    SetMessageHandler([&](const Message& m) {
        boxes.push_back(m.text);
        return MsgAnswer::No;
    });
    struct Case {
        const char* name;
        std::size_t messages;
        int modelByte;
        bool clocked; // a clock byte inside every message
        int whole;    // -1: nothing opens
        QString says; // empty: no box
    };
    const Case cases[] = {
        {"cut inside patch 3", 2 * 23 + 10, -1, false, 2,
         "2 whole patches arrived.\r\n1 incomplete patch was left out: some of its data-set "
         "messages are missing."},
        // The clock bytes are none of the messages' bytes, and not counted either.
        {"a clock byte inside every message", 4 * 23, -1, true, 4, ""},
        {"a unit of another model", 2 * 23, 0x05, false, -1,
         "Nothing readable arrived: no patch of a GT-3, GT-5 or GT-6 came whole.\r\n46 messages "
         "were left out: they come from a unit that is none of the GT-3, GT-5 and GT-6."},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        JackUnit unit(FormatGT6, "unit" + std::to_string(serial++));
        unit.With([](SimulatedUnit& u) {
            for (int slot = 0; slot < 4; ++slot)
                u.StorePatch(UserPatchBase(FormatGT6, 0, slot), PatchOfSlot(slot));
            return 0;
        });
        const auto dump = DumpOf(unit, c.messages, c.modelByte);
        Connect(unit);
        mdi->Menus().mnuBulkRx->trigger();
        BulkDumpForm* dialog = BulkDumpDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
        SendTimed(unit, c.clocked ? Clocked(dump) : dump);
        const QString all = QString::number(BytesOf(dump));
        ASSERT_TRUE(RunUntil([&] { return dialog->StatusText() == all; }, 10000));
        emit dialog->OkButton()->Click();
        ExpectAllPutAway();
        EXPECT_EQ(boxes, c.says.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.says});
        if (c.whole < 0) {
            EXPECT_EQ(SyxForms.Count(), 0);
            continue;
        }
        SyxForm* set = OnlySet();
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->PatchNumber() / 256, c.whole);
        for (int k = 0; k < c.whole; ++k)
            EXPECT_EQ(set->OnePatch(k + 1)->Patch(), PatchOfSlot(k).Patch()) << k;
        CloseSets();
    }
}

TEST_F(JackTest, TheUnitDyingInTheMiddleOfADumpLeavesNoHalfReceivedPatch) {
    std::vector<QString> boxes;
    SetMessageHandler([&](const Message& m) {
        boxes.push_back(m.text);
        return MsgAnswer::No;
    });
    auto unit = std::make_unique<JackUnit>(FormatGT3, "unit");
    unit->With([](SimulatedUnit& u) {
        for (int slot = 0; slot < 3; ++slot) {
            cPatch p = PatchOfSlot(slot);
            p.PatchFormat(FormatGT3);
            u.StorePatch(UserPatchBase(FormatGT3, 0, slot), p);
        }
        return 0;
    });
    const auto dump = DumpOf(*unit, 23 + 17);
    Connect(*unit);
    mdi->Midi().Settings().BulkRxMode = true; // the dump ends when the input goes quiet
    mdi->Menus().mnuBulkRx->trigger();
    ASSERT_NE(BulkDumpDialog(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return unit->OutputHeard(); }, 30000));
    SendTimed(*unit, dump);
    // The unit goes away in the middle of its second patch: its ports vanish.
    const QString all = QString::number(BytesOf(dump));
    RunUntil([&] { return !BulkDumpDialog() || BulkDumpDialog()->StatusText() == all; }, 5000);
    unit.reset();
    ASSERT_TRUE(RunUntil([&] { return SyxForms.Count() > 0; }, 10000));
    SyxForm* set = OnlySet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->PatchNumber() / 256, 1);
    cPatch first = PatchOfSlot(0);
    first.PatchFormat(FormatGT3);
    const auto held = set->OnePatch(1)->Patch();
    const auto sent = first.Patch();
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + PatchBytes(FormatGT3), held.begin()));
    const QString says = "1 whole patch arrived.\r\n1 incomplete patch was left out: some of its "
                         "data-set messages are missing.";
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), says), boxes.end());
    ExpectAllPutAway();
    CloseSets();
}

TEST_F(JackTest, AConvertedSetIsSentWholeToSlotsOfItsNewModel) {
    JackUnit unit(FormatGT3, "unit");
    Connect(unit);
    std::vector<QString> boxes;
    // The GT-5's patch 1-1-5 has no GT-3 slot of its own: the conversion moves it to the
    // first free one, 1-2.
    BulkSendForm* dialog = OpenAndSend(FormatGT5, {{0, 0}, {0, 4}, {1, 0}});
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    SetMessageHandler([&](const Message& m) {
        boxes.push_back(m.text);
        return MsgAnswer::Yes;
    });
    set->ConvertTo(FormatGT3);
    ASSERT_TRUE(QueuedArrived(unit)); // the set's own current patch goes first
    boxes.clear();
    const int before = Accepted(unit);
    emit dialog->StartButton()->Click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 10000));
    RunUntil([&] { return Accepted(unit) - before >= 69; }, 3000);
    EXPECT_EQ(Accepted(unit) - before, 69);
    unit.With([&](SimulatedUnit& u) {
        EXPECT_EQ(u.Rejected(), 0);
        for (int k = 1; k <= 3; ++k) {
            const PatchPtr p = set->OnePatch(k);
            const auto held = u.PatchAt(PatchBase(FormatGT3, p->Bank(), p->Num()));
            const auto bytes = p->Patch();
            EXPECT_TRUE(
                std::equal(bytes.begin(), bytes.begin() + PatchBytes(FormatGT3), held.begin()))
                << k;
        }
        return 0;
    });
    EXPECT_EQ(set->OnePatch(2)->Bank(), 0);
    EXPECT_EQ(set->OnePatch(2)->Num(), 1);
    dialog->close();
    SetMessageHandler([](const Message&) { return MsgAnswer::No; });
    CloseSets();
}

} // namespace
} // namespace rw
