// The bulk send dialog on loopback ports with a simulated unit: every patch of a set at
// its memory address, one after the other as the queue drains; the labels, Start and
// Re-send, Done; progress of the dialog's own messages only; Cancel at a patch
// boundary; the set's window closing under a send.

#include "mididialogs/BulkSendForm.h"
#include "../librarian/Fixtures.h"
#include "DialogFixture.h"
#include "DialogLayoutCheck.h"
#include "SimulatedUnit.h"
#include "controls/SkinButton.h"
#include "librarian/SyxForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

namespace rw {
namespace {

QLabel* LabelWith(const QWidget& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// Each line of the label within it.
void ExpectLinesWhole(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QStringList lines = label.text().split('\n');
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << line.toStdString();
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label.height());
}

class BulkSendTest : public DialogTest {
  protected:
    void SetUp() override { test::NeedModelData(); }

    // A librarian window holding the given cells of a model, and a dialog sending it.
    BulkSendForm* Open(int model, std::initializer_list<std::pair<int, int>> cells) {
        unit = std::make_unique<SimulatedUnit>(model);
        out.onSend = [this](const MidiMessage& m) { unit->Receive(m); };
        const Bytes bytes = test::SetOf(model, cells);
        form = new SyxForm("Syx1", &midi);
        form->LoadSyxFile("", &bytes, true);
        clock.AdvanceByMs(2000); // the window's own send of its current patch
        sentBefore = unit->Accepted();
        auto* dialog = new BulkSendForm(midi);
        dialog->Owner(form);
        return dialog;
    }
    void TearDown() override {
        delete form;
        Settle();
    }

    std::unique_ptr<SimulatedUnit> unit;
    QPointer<SyxForm> form;
    int sentBefore = 0;
};

TEST_F(BulkSendTest, EveryPatchLandsAtItsAddressUnderItsLabel) {
    struct Case {
        int model;
        std::initializer_list<std::pair<int, int>> cells;
        std::vector<uint32_t> addresses;
        std::vector<std::string> numbers; // the label before ": " and the name
    } cases[] = {
        {FormatGT3, {{0, 0}, {34, 3}}, {0x07000000, 0x080B0000}, {"1-1", "35-4"}},
        {FormatGT5, {{0, 0}, {19, 4}}, {0x07000000, 0x07630000}, {"1-1-1", "4-5-5"}},
        {FormatGT6, {{0, 0}, {TempBank, 0}}, {0x06000000, 0x0A000000}, {"1-1", "temp"}},
        {FormatGT3, {{TempBank, 0}}, {0x0B000000}, {"temp"}},
        {FormatGT5, {{TempBank, 0}}, {0x0A000000}, {"temp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        BulkSendForm* dialog = Open(c.model, c.cells);
        EXPECT_EQ(dialog->windowTitle(), "MIDI Bulk Send...");
        EXPECT_EQ(dialog->StartButton()->ButtonText(), "Start");
        EXPECT_EQ(dialog->StateText(), "");
        std::vector<QString> labels;
        host.onQueueEmpty = [&] { labels.push_back(dialog->PatchText()); };
        emit dialog->StartButton()->Click();
        EXPECT_EQ(dialog->StateText(), "Sending");
        EXPECT_TRUE(dialog->StartButton()->isHidden());
        EXPECT_EQ(dialog->CancelButton()->ButtonText(), "Cancel");
        clock.AdvanceByMs(10000);
        const int per = c.model == FormatGT5 ? 6 : 23;
        EXPECT_EQ(unit->Accepted() - sentBefore, per * int(c.addresses.size()));
        EXPECT_EQ(unit->Rejected(), 0);
        for (std::size_t i = 0; i < c.addresses.size(); ++i) {
            const PatchPtr p = form->OnePatch(int(i) + 1);
            const auto held = unit->PatchAt(c.addresses[i]);
            const auto bytes = p->Patch();
            EXPECT_TRUE(
                std::equal(bytes.begin(), bytes.begin() + PatchBytes(c.model), held.begin()))
                << i;
            ASSERT_LT(i, labels.size());
            EXPECT_EQ(labels[i].toStdString(), c.numbers[i] + ": " + p->Name());
            EXPECT_EQ(BulkSendLabel(*p), labels[i]);
        }
        EXPECT_EQ(dialog->StateText(), "Done");
        EXPECT_EQ(dialog->PatchText(), "");
        EXPECT_EQ(dialog->ProgressText(), "100%");
        EXPECT_EQ(dialog->BarWidthTwips(), 2745);
        EXPECT_EQ(dialog->StartButton()->ButtonText(), "Re-send");
        EXPECT_EQ(dialog->CancelButton()->ButtonText(), "Done");
        EXPECT_FALSE(dialog->StartButton()->isHidden());
        EXPECT_EQ(BulkSendForm::Registered(), nullptr);
        host.onQueueEmpty = nullptr;
        // Re-send: the whole set again, and done again.
        emit dialog->StartButton()->Click();
        clock.AdvanceByMs(10000);
        EXPECT_EQ(unit->Accepted() - sentBefore, 2 * per * int(c.addresses.size()));
        EXPECT_EQ(dialog->StateText(), "Done");
        dialog->close();
        delete form;
        Settle();
    }
}

TEST_F(BulkSendTest, ProgressCountsOnlyTheDialogsOwnMessages) {
    BulkSendForm* dialog = Open(FormatGT5, {{0, 0}});
    emit dialog->StartButton()->Click();
    // Other messages the user causes meanwhile go out in between.
    for (int i = 0; i < 8; ++i) midi.QueueDT1(0x0B000100, std::vector<uint8_t>{1}, 0, 0, FormatGT5);
    std::vector<int> seen;
    for (int t = 0; t < 400 && dialog->Sending(); ++t) {
        clock.AdvanceByMs(5);
        dialog->ProgressTick();
        const int percent = dialog->ProgressText().chopped(1).toInt();
        if (seen.empty() || seen.back() != percent) seen.push_back(percent);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
}

TEST_F(BulkSendTest, CancelStopsAtAPatchBoundary) {
    BulkSendForm* dialog = Open(FormatGT6, {{0, 0}, {0, 1}, {0, 2}});
    int drained = 0;
    host.onQueueEmpty = [&] { ++drained; };
    emit dialog->StartButton()->Click();
    while (drained == 0) clock.AdvanceByMs(1);
    clock.AdvanceByMs(50); // a few messages of the second patch are out
    ASSERT_GT(unit->Accepted() - sentBefore, 23);
    dialog->close();
    clock.AdvanceByMs(5000);
    EXPECT_EQ(unit->Accepted() - sentBefore, 46); // the second patch whole, no third
    const auto held = unit->PatchAt(0x06010000);
    const auto bytes = form->OnePatch(2)->Patch();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + PatchBytes(FormatGT6), held.begin()));
}

TEST_F(BulkSendTest, TheSetClosingStopsTheSend) {
    QPointer<BulkSendForm> dialog = Open(FormatGT6, {{0, 0}, {0, 1}, {0, 2}});
    emit dialog->StartButton()->Click();
    clock.AdvanceByMs(20);
    delete form;
    EXPECT_FALSE(dialog->Sending());
    EXPECT_EQ(dialog->StateText(), "Stopped");
    EXPECT_EQ(dialog->PatchText(), "The patch set window was closed.");
    EXPECT_TRUE(dialog->StartButton()->isHidden());
    EXPECT_EQ(dialog->CancelButton()->ButtonText(), "Done");
    EXPECT_EQ(BulkSendForm::Registered(), nullptr);
    clock.AdvanceByMs(5000);
    EXPECT_EQ(unit->Accepted() - sentBefore, 23); // the patch under way, no more
    emit dialog->StartButton()->Click();          // nothing left to send
    clock.AdvanceByMs(1000);
    EXPECT_EQ(unit->Accepted() - sentBefore, 23);
    dialog->close();
}

// The output lost under a send, its port gone or its connection cut, also while the port
// still holds the end of the last patch: the send ends stopped, never Done, saying why and
// how many patches reached the unit, which holds exactly those whole; Re-send puts every
// patch in its slot once the port is there.
TEST_F(BulkSendTest, ALossUnderASendStopsItWithWhatWentAndReSendGoesOnceItIsBack) {
    const struct {
        const char* what;
        bool hold;    // the port holds what it takes until it is passed on
        int afterMs;  // into the send
        int passedOn; // with hold, the messages passed on
        bool cut;     // the connection cut, rather than the unit's port gone
        const char* why;
        int went;
    } cases[] = {
        {"the port goes in the second patch", false, 23 * 15 + 100, 0, false,
         "The MIDI output port went away.", 1},
        {"the connection is cut in the second patch", false, 23 * 15 + 100, 0, true,
         "The connection to the unit was cut.", 1},
        {"the connection is cut while the port holds the end of the last patch", true,
         3 * 23 * 15 + 100, 3 * 23 - 5, true, "The connection to the unit was cut.", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.lost.clear();
        BulkSendForm* dialog = Open(FormatGT6, {{0, 0}, {0, 1}, {0, 2}});
        dialog->show();
        out.holdSends = c.hold;
        emit dialog->StartButton()->Click();
        clock.AdvanceByMs(c.afterMs);
        if (c.hold) {
            EXPECT_EQ(midi.SysExQueueCount(), 0) << "every patch queued and taken";
            out.PassOn(std::size_t(c.passedOn));
            dialog->ProgressTick();
            EXPECT_EQ(dialog->StateText(), "Sending") << "not all of it is with the unit";
        }
        const auto devices = out.devices;
        if (c.cut)
            out.CutConnection();
        else
            out.devices.erase(out.devices.begin() + 1); // the unit's port
        clock.AdvanceByMs(PortWatchMs + 20);
        EXPECT_FALSE(dialog->Sending());
        EXPECT_EQ(dialog->StateText(), "Stopped");
        EXPECT_EQ(dialog->PatchText().toStdString(),
                  c.why + std::string("\n") + std::to_string(c.went) + " of 3 patches went; " +
                      std::to_string(3 - c.went) + " did not.");
        ExpectLinesWhole(*LabelWith(*dialog, dialog->PatchText()));
        EXPECT_FALSE(dialog->StartButton()->isHidden());
        EXPECT_EQ(BulkSendForm::Registered(), nullptr);
        EXPECT_EQ(host.lost.size(), 1u);
        for (int n = 0; n < 3; ++n) {
            const auto bytes = form->OnePatch(n + 1)->Patch();
            EXPECT_EQ(unit->PatchAt(0x06000000 + (n << 16)) == bytes, n < c.went) << n;
        }

        out.devices = devices;
        out.holdSends = false;
        const int atLoss = unit->Accepted();
        emit dialog->StartButton()->Click(); // Re-send
        clock.AdvanceByMs(10000);
        EXPECT_EQ(dialog->StateText(), "Done");
        EXPECT_EQ(unit->Accepted() - atLoss, 3 * 23);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(unit->PatchAt(0x06000000 + (n << 16)), form->OnePatch(n + 1)->Patch()) << n;
        dialog->close();
        delete form;
        Settle();
    }
}

// Done only once the port has passed the last message on: until then the send is under
// way, and its progress counts what has reached the unit.
TEST_F(BulkSendTest, DoneOnlyOnceTheUnitHasTheLastPatch) {
    BulkSendForm* dialog = Open(FormatGT6, {{0, 0}, {0, 1}});
    out.holdSends = true;
    emit dialog->StartButton()->Click();
    clock.AdvanceByMs(2 * 23 * 15 + 100); // all taken, and the output not closed idle yet
    ASSERT_EQ(midi.SysExQueueCount(), 0);
    dialog->ProgressTick();
    EXPECT_EQ(dialog->StateText(), "Sending");
    EXPECT_EQ(dialog->ProgressText(), "0%");
    out.PassOn(23);
    dialog->ProgressTick();
    EXPECT_EQ(dialog->ProgressText(), "50%");
    EXPECT_EQ(dialog->StateText(), "Sending");
    out.PassOn();
    dialog->ProgressTick();
    EXPECT_EQ(dialog->StateText(), "Done");
    EXPECT_EQ(dialog->ProgressText(), "100%");
    dialog->close();
}

// The unit went away while nothing was sent: each Start says so in one box.
TEST_F(BulkSendTest, AStartAfterTheUnitWentAwaySaysSoInOneBox) {
    BulkSendForm* dialog = Open(FormatGT6, {{0, 0}});
    ASSERT_FALSE(out.IsOpen());
    out.devices.erase(out.devices.begin() + 1); // the unit's port
    for (std::size_t start = 1; start <= 2; ++start) {
        emit dialog->StartButton()->Click();
        EXPECT_EQ(host.lost.size(), start);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(dialog->StateText(), "");
        EXPECT_FALSE(dialog->StartButton()->isHidden());
    }
    EXPECT_EQ(host.lost.front(), "out Unit Out");
    dialog->close();
}

TEST_F(BulkSendTest, AStartInAnotherDialogStopsThisOneAtItsPatchBoundary) {
    BulkSendForm* first = Open(FormatGT6, {{0, 0}, {0, 1}, {0, 2}});
    auto* second = new BulkSendForm(midi);
    second->Owner(form);
    emit first->StartButton()->Click();
    clock.AdvanceByMs(20);
    emit second->StartButton()->Click();
    EXPECT_FALSE(first->Sending());
    EXPECT_EQ(first->StateText(), "Stopped");
    EXPECT_EQ(first->PatchText(), "Another bulk send began.");
    EXPECT_FALSE(first->StartButton()->isHidden()); // it may send again later
    EXPECT_EQ(BulkSendForm::Registered(), second);
    clock.AdvanceByMs(10000);
    EXPECT_EQ(second->StateText(), "Done");
    EXPECT_EQ(unit->Accepted() - sentBefore, 23 + 3 * 23); // the first's patch under way, then all
    first->close();
    second->close();
}

TEST_F(BulkSendTest, NothingGoesBeforeStart) {
    BulkSendForm* dialog = Open(FormatGT6, {{0, 0}});
    // The queue draining for other reasons (a click on a patch) starts no send.
    midi.QueueDT1(0x0B000100, std::vector<uint8_t>{1}, 0, 0, FormatGT6);
    clock.AdvanceByMs(1000);
    EXPECT_EQ(unit->Accepted() - sentBefore, 1);
    EXPECT_EQ(dialog->StateText(), "");
    dialog->close();
}

} // namespace
} // namespace rw

namespace rw {
namespace {

TEST_F(BulkSendTest, TheParameterGlyphStandsBetweenTheWordsAndCoversNone) {
    BulkSendForm* dialog = Open(6, {{0, 0}});
    QLabel* before = LabelWith(*dialog, "then Parameter");
    QLabel* after = LabelWith(*dialog, "until Bulk Load is shown.");
    ASSERT_TRUE(before && after);
    QLabel* glyph = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->text().isEmpty() &&
            label->geometry().intersects(QRect(0, before->y(), dialog->width(), before->height())))
            glyph = label;
    ASSERT_TRUE(glyph);
    const auto textWidth = [](const QLabel* l) {
        return QFontMetrics(l->font()).horizontalAdvance(l->text());
    };
    EXPECT_GT(glyph->x(), before->x() + textWidth(before));
    EXPECT_GT(after->x(), glyph->geometry().right());
    ExpectEveryTextWholeAndClear(*dialog);
    dialog->close();
}

} // namespace
} // namespace rw
