// What a bulk send sends is read at Start: the set's model and patches as they are then,
// only the patches with a slot of their own in the model's memory (the user says whether
// to go on without the others), and nothing at all without an output port.

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <map>

#include "../librarian/Fixtures.h"
#include "DialogFixture.h"
#include "SimulatedUnit.h"
#include "controls/SkinButton.h"
#include "librarian/DetailsPanel.h"
#include "librarian/SyxForm.h"
#include "mididialogs/BulkSendForm.h"
#include "patchdata/AddressMap.h"

namespace rw {
namespace {

class BulkSendSetTest : public DialogTest {
  protected:
    void SetUp() override { test::NeedModelData(); }
    void TearDown() override {
        if (dialog) dialog->close();
        delete form;
        SyxForm::SetDragRunner(nullptr);
        Settle();
    }

    // A librarian window on the cells of a model and a dialog on it; nothing sent yet.
    void Open(int model, std::initializer_list<std::pair<int, int>> cells) {
        const Bytes bytes = test::SetOf(model, cells);
        form = new SyxForm("Syx1", &midi);
        form->LoadSyxFile("", &bytes, true);
        form->resize(800, 600);
        dialog = new BulkSendForm(midi);
        dialog->Owner(form);
    }
    // Start, then every message to the end of the send; the unit of the model hears them.
    std::vector<MidiMessage> Send(int unitModel) {
        unit = std::make_unique<SimulatedUnit>(unitModel);
        out.onSend = [this](const MidiMessage& m) { unit->Receive(m); };
        clock.AdvanceByMs(2000);
        const std::size_t from = out.sent.size();
        boxes.clear();
        emit dialog->StartButton()->Click();
        clock.AdvanceByMs(60000);
        std::vector<MidiMessage> sent;
        for (std::size_t k = from; k < out.sent.size(); ++k) sent.push_back(out.sent[k].message);
        return sent;
    }
    // The base address of every patch the messages went to, with its message count.
    static std::map<uint32_t, int> Bases(const std::vector<MidiMessage>& sent) {
        std::map<uint32_t, int> out;
        for (const MidiMessage& m : sent) ++out[uint32_t(m[6]) << 24 | uint32_t(m[7]) << 16];
        return out;
    }
    static bool IsSlotOf(int model, uint32_t base) {
        if (base == PatchBase(model, TempBank, 0)) return true;
        for (int bank = 0; bank < UserBanks(model); ++bank)
            for (int num = 0; num < PatchesPerBank(model); ++num)
                if (PatchBase(model, bank, num) == base) return true;
        return false;
    }

    QPointer<SyxForm> form;
    QPointer<BulkSendForm> dialog;
    std::unique_ptr<SimulatedUnit> unit;
};

// A conversion gives every patch a slot of the new model (those without one of their
// own go to free slots), so every patch of the set is sent, each to a slot of its own.
TEST_F(BulkSendSetTest, AfterAConversionEveryPatchIsSentToASlotOfTheModel) {
    struct Case {
        int from, to;
        std::initializer_list<std::pair<int, int>> cells;
    };
    // GT-5 patch 5 of a bank has no GT-3 or GT-6 slot of its own, GT-3 and GT-6 banks 21
    // to 35 have no GT-5 slot.
    const Case cases[] = {
        {5, 3, {{0, 0}, {0, 4}, {1, 0}, {19, 4}, {TempBank, 0}}},
        {5, 6, {{0, 0}, {0, 4}, {1, 0}, {19, 4}}},
        {3, 5, {{0, 0}, {19, 3}, {24, 0}, {33, 3}, {34, 3}}},
        {6, 5, {{0, 0}, {19, 3}, {24, 0}, {TempBank, 0}}},
        {3, 6, {{0, 0}, {34, 3}, {TempBank, 0}}},
        {6, 3, {{0, 0}, {34, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Open(c.from, c.cells);
        form->ConvertTo(int16_t(c.to));
        const auto sent = Send(c.to);
        const auto bases = Bases(sent);
        const int per = int(MessageBlocks(c.to).size());
        EXPECT_EQ(int(bases.size()), int(c.cells.size()));
        for (const auto& [base, messages] : bases) {
            EXPECT_TRUE(IsSlotOf(c.to, base)) << std::hex << base;
            EXPECT_EQ(messages, per) << std::hex << base; // none twice
        }
        EXPECT_EQ(unit->Rejected(), 0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(dialog->StateText(), "Done");
        EXPECT_EQ(dialog->ProgressText(), "100%");
        dialog->close();
        delete form;
        Settle();
    }
}

// An earlier copy of a slot that a later one follows has no slot of its own: the send
// asks first, and No sends nothing.
TEST_F(BulkSendSetTest, NoToTheQuestionSendsNothing) {
    Open(5, {{0, 0}, {1, 0}, {0, 0}});
    answers = {MsgAnswer::No};
    EXPECT_TRUE(Send(5).empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith("1 patch has no slot of its own")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("Send the other 2 patches?")) << boxes[0].toStdString();
    EXPECT_EQ(dialog->StateText(), "");
    EXPECT_FALSE(dialog->StartButton()->isHidden());
}

TEST_F(BulkSendSetTest, StartReadsTheModelAndThePatchesAsTheyAreNow) {
    // Converted while the dialog is open: GT-6 messages into the GT-6's own slots.
    Open(3, {{0, 0}, {0, 1}});
    form->ConvertTo(6);
    auto sent = Send(6);
    ASSERT_EQ(sent.size(), 46u);
    for (const MidiMessage& m : sent) EXPECT_EQ(m[4], 0x46);
    EXPECT_EQ(Bases(sent), (std::map<uint32_t, int>{{0x06000000, 23}, {0x06010000, 23}}));
    for (int k = 1; k <= 2; ++k) {
        const auto bytes = form->OnePatch(k)->Patch();
        const auto held = unit->PatchAt(PatchBase(6, 0, k - 1));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + PatchBytes(6), held.begin())) << k;
    }

    // Converted back during Re-send: the send stops at the patch under way.
    unit = std::make_unique<SimulatedUnit>(6);
    emit dialog->StartButton()->Click();
    clock.AdvanceByMs(20);
    form->ConvertTo(3);
    clock.AdvanceByMs(60000);
    EXPECT_EQ(dialog->StateText(), "Stopped");
    EXPECT_FALSE(dialog->StartButton()->isHidden());
    EXPECT_EQ(unit->Accepted(), 23);

    // A patch added since: it goes too.
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(1, 2));
    ASSERT_EQ(form->PatchNumber() / 256, 3);
    sent = Send(3);
    EXPECT_EQ(Bases(sent), (std::map<uint32_t, int>{
                               {0x07000000, 23}, {0x07010000, 23}, {PatchBase(3, 1, 2), 23}}));
    EXPECT_EQ(dialog->StateText(), "Done");
}

TEST_F(BulkSendSetTest, ASetEmptiedSinceTheDialogOpenedSaysThereIsNothingToSend) {
    Open(6, {{0, 0}});
    form->show();
    // The one patch dragged onto the window's bin.
    SyxForm::SetDragRunner([this](SyxForm&, QMimeData* data) {
        std::unique_ptr<QMimeData> owned(data);
        QWidget* bin = form->Details()->Bin();
        const QPoint at = bin->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bin, &enter);
        QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bin, &move);
        QDropEvent drop(QPointF(at), offered, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bin, &drop);
    });
    const QPoint cell = form->CellCentre(0, 0);
    const QPoint moved = cell + QPoint(QApplication::startDragDistance(), 0);
    QTest::mousePress(form, Qt::LeftButton, Qt::ShiftModifier, cell);
    QMouseEvent drag(QEvent::MouseMove, QPointF(moved), QPointF(form->mapToGlobal(moved)),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(form, &drag);
    QTest::mouseRelease(form, Qt::LeftButton, Qt::ShiftModifier, cell);
    ASSERT_EQ(form->PatchNumber() / 256, 0);

    EXPECT_TRUE(Send(6).empty());
    EXPECT_EQ(boxes,
              (std::vector<QString>{"The patch set holds no patches: there is nothing to send."}));
    EXPECT_EQ(dialog->StateText(), "");
}

TEST_F(BulkSendSetTest, WithoutAnOutputStartSaysSoAndSendsNothing) {
    Open(6, {{0, 0}});
    midi.Settings().MidiOutPortID = NoMidiPort;
    midi.Settings().MidiOutPortName.clear();
    EXPECT_TRUE(Send(6).empty());
    EXPECT_EQ(boxes, (std::vector<QString>{
                         "No MIDI output port is chosen, and nothing can be sent without an "
                         "output.\r\nChoose the unit's port in Tools > Connections."}));
    EXPECT_EQ(dialog->StateText(), "");

    midi.Settings().MidiOutPortID = 1;
    midi.Settings().MidiOutPortName = "Unit Out";
    out.refuseOpen = true;
    EXPECT_TRUE(Send(6).empty());
    // The transport says which port did not open; the dialog adds no box of its own.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(host.wontOpen, std::vector<std::string>{"out Unit Out"});
    EXPECT_FALSE(dialog->StartButton()->isHidden());
}

} // namespace
} // namespace rw
