// The bulk receive dialog: the byte count, OK and Cancel, and the dialog always ending
// with its receive, whoever ends it, with the shared buffer given back.

#include "mididialogs/BulkDumpForm.h"
#include "DialogFixture.h"
#include "DialogLayoutCheck.h"
#include "controls/SkinButton.h"

#include <functional>

#include <QImage>
#include <QLabel>

namespace rw {
namespace {

class BulkDumpTest : public DialogTest {
  public:
    // File > Load: the input opens for the receive, then the dialog shows.
    BulkDumpForm* Load() {
        EXPECT_TRUE(midi.OpenMidiIn());
        MidiDialogs().BulkReceive();
        return BulkDumpDialog();
    }
    std::vector<uint8_t> Send(std::initializer_list<std::size_t> lengths) {
        std::vector<uint8_t> all;
        for (std::size_t n : lengths) {
            const MidiMessage m = SysEx(n, static_cast<uint8_t>(n & 0x7F));
            all.insert(all.end(), m.begin(), m.end());
            Deliver(m);
        }
        return all;
    }
};

TEST_F(BulkDumpTest, TheCountClimbsAndEveryEndClosesTheDialogAndFreesTheBuffer) {
    struct Case {
        const char* what;
        bool autoDetect;
        std::function<void(BulkDumpTest&, BulkDumpForm&)> end;
        bool opens; // what arrived becomes a document
    } cases[] = {
        {"OK", false, [](auto&, BulkDumpForm& d) { emit d.OkButton()->Click(); }, true},
        {"Cancel", false, [](auto&, BulkDumpForm& d) { emit d.CancelButton()->Click(); }, false},
        {"close box", false, [](auto&, BulkDumpForm& d) { d.close(); }, false},
        {"the dump going quiet", true, [](BulkDumpTest& t, auto&) { t.clock.AdvanceByMs(2000); },
         true},
        // The input closed from elsewhere (the main window unloading): nothing can arrive
        // any more, so the receive and its dialog end.
        {"the input closing", false, [](BulkDumpTest& t, auto&) { t.midi.CloseMidiIn(); }, false},
        // The input moved to another device: what came so far is kept.
        {"the input moving", false,
         [](BulkDumpTest& t, auto&) {
             t.midi.Settings().MidiInPortID = 1;
             t.midi.MoveMidiIn();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.documents.clear();
        midi.Settings().MidiInPortID = 0;
        midi.Settings().BulkRxMode = c.autoDetect;
        BulkDumpForm* dialog = Load();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "MIDI Bulk Dump...");
        EXPECT_EQ(dialog->StatusText(), "0");
        const auto sent = Send({100, 40, 25});
        clock.AdvanceByMs(125);
        EXPECT_EQ(dialog->StatusText(), "165");
        c.end(*this, *dialog);
        Settle();
        EXPECT_EQ(BulkDumpDialog(), nullptr);
        EXPECT_FALSE(midi.BulkReceiving());
        EXPECT_FALSE(host.ownedByMidi);
        EXPECT_FALSE(in.IsOpen());
        EXPECT_EQ(host.panel1, "");
        ASSERT_EQ(host.documents.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(host.documents[0], sent);
        }
    }
}

TEST_F(BulkDumpTest, TheInstructionsAndALargeCountShowWhole) {
    BulkDumpForm* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    dialog->Status("10485760"); // 10 MiB
    ExpectEveryTextWholeAndClear(*dialog);
    dialog->reject();
}

// The first row of r in which the picture has ink: a dark pixel of a black text.
int InkTop(const QImage& picture, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 96) return y;
    return -1;
}

TEST_F(BulkDumpTest, TheCountStandsOnTheLineOfItsCaption) {
    BulkDumpForm* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    dialog->Status("1234");
    const QImage picture = dialog->grab().toImage();
    const QLabel* caption = nullptr;
    const QLabel* count = nullptr;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == "Bytes received :") caption = label;
        if (label->text() == "1234") count = label;
    }
    ASSERT_TRUE(caption && count);
    const int captionTop = InkTop(picture, caption->geometry());
    ASSERT_GE(captionTop, 0);
    EXPECT_EQ(InkTop(picture, count->geometry()), captionTop)
        << "the digits as high as the caption's capitals";
    dialog->reject();
}

TEST_F(BulkDumpTest, OKWithNothingReceivedOpensNothing) {
    BulkDumpForm* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    clock.AdvanceByMs(5000); // nothing arrives: no end by itself either
    EXPECT_NE(BulkDumpDialog(), nullptr);
    emit dialog->OkButton()->Click();
    Settle();
    EXPECT_EQ(BulkDumpDialog(), nullptr);
    EXPECT_TRUE(host.documents.empty());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(in.IsOpen());
}

TEST_F(BulkDumpTest, DuringPedalEditTheInputStaysOpenButTheBufferFollowsTheReceive) {
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    midi.SetGTEditMode(on, patch, FormatGT6);
    ASSERT_TRUE(on);
    EXPECT_FALSE(host.ownedByMidi); // pedal edit alone collects nothing
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        host.documents.clear();
        BulkDumpForm* dialog = Load();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(host.ownedByMidi);
        const auto sent = Send({60});
        emit(ok ? dialog->OkButton() : dialog->CancelButton())->Click();
        Settle();
        EXPECT_EQ(BulkDumpDialog(), nullptr);
        EXPECT_TRUE(in.IsOpen()); // still there for the pedals
        EXPECT_FALSE(host.ownedByMidi);
        EXPECT_EQ(host.documents.size(), ok ? 1u : 0u);
        Deliver(SysEx(30)); // nothing is collected without a receive
        EXPECT_FALSE(midi.BulkReceiving());
    }
    bool off = false;
    midi.SetGTEditMode(off, patch, FormatGT6);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(host.documents.size(), 1u);
}

} // namespace
} // namespace rw
