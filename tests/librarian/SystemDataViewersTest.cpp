// The viewers of a set's system data and its stored information window, filled from
// sets read from files with and without system data, opened by the side-panel buttons.

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "WindowFixture.h"
#include "controls/SkinButton.h"
#include "librarian/InfoDateText.h"
#include "librarian/PatchInfoForm.h"
#include "librarian/SystemDataViewers.h"
#include "patchdata/FileInfo.h"
#include "patchdata/ValueText.h"

namespace rw {
namespace {

using test::Msg;

// A GT-3 patch whose harmonist uses user scales a and b, or whose auto-riff uses
// user phrase p (the modulation block holds one of the two).
Bytes UsingScales(int a, int b) {
    // The patch keeps its default place, which the side-button test clicks as row 0, column 0.
    // Byte 78 is 0 here and 3 in UsingPhrase, and that byte decides which of the two buttons has
    // something to show.
    cPatch p;
    p.Data(77, 1);
    p.Data(78, 0);
    // User scales are stored from 29 up, so scale 0 is written as 29 and scale 1 as 30; byte 83
    // carries the first half's scale and byte 91 the second's.
    p.Data(83, uint8_t(29 + a));
    p.Data(91, uint8_t(29 + b));
    return test::PatchStream(p, 3);
}
Bytes UsingPhrase(int n) {
    cPatch p;
    // Placed at bank 0, number 1, so that this patch can share a file with the one from
    // UsingScales without taking its place.
    p.Bank(0);
    p.Num(1);
    p.Data(77, 1);
    p.Data(78, 3);
    // User phrases are stored from 30 up, one higher than the scales' base: phrase 0 is written as
    // 30.
    p.Data(111, uint8_t(30 + n));
    return test::PatchStream(p, 3);
}

// Scale 0 maps input note k to 24 + k; phrase 0 holds step s of key i as (i + s) % 48,
// with a repeat and an end at steps 9 and 10 of key 0.
Bytes ScaleAndPhrase() {
    // One byte for each of the 12 input notes, and 12 keys of 16 steps each, key after key: step s
    // of key i lies at 16 * i + s. Key 3, step 2 is byte 50 and holds 5.
    Bytes scale(12), phrase(192);
    for (int k = 0; k < 12; ++k) scale[std::size_t(k)] = uint8_t(24 + k);
    for (int i = 0; i < 12; ++i)
        for (int s = 0; s < 16; ++s) phrase[std::size_t(16 * i + s)] = uint8_t((i + s) % 48);
    // Above the notes, which end at 47, 49 stands for a repeat and 50 for an end. Indexes 8 and 9
    // belong to key 0 and lie in the second eight steps, so they come into view only after
    // scrolling.
    phrase[8] = 49;
    phrase[9] = 50;
    return Join({Msg(3, 0x01040000, scale), Msg(3, 0x01050000, phrase)});
}

// Reaches the viewers in two ways: some tests fill a window directly with SetInfo, others press
// the side button and look at the modal window from inside its own event loop. For the second way
// WhileModal must be called before Press, since the press does not come back until the window is
// closed.
class ViewersTest : public SyxFormTest {
  protected:
    // Runs f on the modal window the next button opens, then closes it.
    template <typename F> void WhileModal(F f) {
        // The timer is queued now but fires only once events are processed, which is in the modal
        // window's loop. It holds a copy of f, while whatever f captured by reference must live
        // until Press returns.
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
            // A failed ASSERT inside f leaves only f, so the window is still closed here and the
            // test does not hang in the modal loop. Callers that close the window themselves skip
            // this.
            if (w->isVisible()) w->close();
        });
    }
    void Press(SyxForm* form, int button) {
        QTest::mouseClick(form->Details()->ButtonAt(button), Qt::LeftButton);
    }
};

TEST_F(ViewersTest, TheGlobalsShowTheRowsOfTheirModelAndADashForWhatTheSetLacks) {
    struct Case {
        const char* what;
        int model;
        Bytes system;
        std::array<const char*, 6> labels;
        std::array<const char*, 6> values;
        // Whether the sixth row is on show. Where it is false, the sixth entry of values is not
        // compared.
        bool spRow;
    };
    const std::array<const char*, 6> yours = {"Your setting", "Low Eq",       "High Eq",
                                              "NS Threshold", "Reverb Level", "SP On/Off"};
    std::array<const char*, 6> output = yours;
    // The GT-6 differs from the other two models only in the name of its first row.
    output[0] = "Output select";
    const std::array<const char*, 6> dashes = {"-", "-", "-", "-", "-", "-"};
    // Equalizer and threshold bytes read as the byte less 20 in dB, so 8 is -12dB, 20 is 0dB and
    // 32 is +12dB. The reverb level reads as twice its byte in percent: 25 is 50%. A first setting
    // outside its list shows its number with a question mark, as 9 does.
    const Case cases[] = {
        {"GT-3",
         3,
         Msg(3, 0x01000000, {1, 20, 32, 8, 50, 0}),
         yours,
         {"YourSettingNames[1]", "0dB", "+12dB", "-12dB", "100%", "-"},
         false},
        {"GT-5",
         5,
         Msg(5, 0x01000000, {0, 8, 20, 32, 0, 1}),
         yours,
         {"YourSettingNames[0]", "-12dB", "0dB", "+12dB", "0%", "ValueList58[1]"},
         true},
        {"GT-6",
         6,
         Join({Msg(6, 0x01000000, {1}), Msg(6, 0x02000000, {21, 19, 20, 25})}),
         output,
         {"OutputSelectNames[1]", "+1dB", "-1dB", "0dB", "50%", "-"},
         false},
        {"GT-3 without system data", 3, {}, yours, dashes, false},
        {"GT-6 without system data", 6, {}, output, dashes, false},
        {"GT-5 without system data", 5, {}, yours, dashes, true},
        {"a setting past its list",
         3,
         Msg(3, 0x01000000, {9, 20, 20, 20, 20, 0}),
         yours,
         {"9?", "0dB", "0dB", "0dB", "40%", "-"},
         false},
    };
    for (const Case& c : cases) {
        // A file of its own for each case: a file already open would only come forward.
        SyxForm* form = Open(QString("g%1.syx").arg(&c - cases),
                             Join({test::ZeroPatch(c.model, 0, 0), c.system}));
        GlobalsForm w;
        w.SetInfo(*form);
        EXPECT_EQ(w.windowTitle(), form->Caption()) << c.what;
        EXPECT_EQ(w.Heading(), "Globals") << c.what;
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(w.LabelText(r), c.labels[std::size_t(r)]) << c.what << " row " << r;
            // The first five rows belong to every model; the sixth is checked for its value only
            // where it is shown, which here means the GT-5.
            if (r < 5 || c.spRow) {
                EXPECT_EQ(w.ValueText(r), c.values[std::size_t(r)]) << c.what << " row " << r;
            }
            EXPECT_EQ(w.RowShown(r), r < 5 || c.spRow) << c.what << " row " << r;
        }
        // A set without global settings says so beside its dashes.
        const bool none = c.system.empty();
        EXPECT_EQ(w.NoteText(), none ? "This set holds no global settings." : "") << c.what;
    }
}

TEST_F(ViewersTest, TheHarmonistShowsEachScaleInItsHalfAndNothingForANumberWithoutAScale) {
    SyxForm* form = Open("h.syx", Join({UsingScales(0, 1), ScaleAndPhrase()}));
    struct Case {
        const char* what;
        int first, second;
        const char* left;
        const char* right;
    };
    // The file holds scale 0 alone, so "both" gives the right half a title over dashes. The last
    // case takes the first number past the scales and the highest a 7-bit data byte can give: 127
    // less the base of 29 is 98.
    const Case cases[] = {
        {"second only", -1, 0, "", "Scale 1"},
        {"both", 0, 1, "Scale 1", "Scale 2"},
        {"numbers past the scales", 29, 127 - 29, "", ""},
    };
    for (const Case& c : cases) {
        HarmonistForm w;
        w.SetInfo(*form, c.first, c.second);
        EXPECT_EQ(w.Heading(), "Harmonist Scale");
        EXPECT_EQ(w.Title(0), c.left) << c.what;
        EXPECT_EQ(w.Title(1), c.right) << c.what;
        for (int k = 0; k < 12; ++k) {
            // What a cell shows for scale n at input note k: the note for scale 0, which the file
            // holds, and a dash for scale 1, which it lacks.
            const auto expected = [&](int n) -> std::string {
                if (n != 0) return n == 1 ? "-" : "";
                return *NoteText(24 + k, k);
            };
            // Cells 0 to 11 are the left half and 12 to 23 the right. Only numbers 0 to 28 name a
            // scale; outside that range the half stays blank instead of showing dashes.
            EXPECT_EQ(w.Value(k).toStdString(),
                      c.first >= 0 && c.first < 29 ? expected(c.first) : "")
                << c.what << " " << k;
            EXPECT_EQ(w.Value(12 + k).toStdString(),
                      c.second >= 0 && c.second < 29 ? expected(c.second) : "")
                << c.what << " " << k;
        }
    }
}

TEST_F(ViewersTest, TheAutoRiffScrollsToTheSecondEightStepsAndShowsRepeatAndEnd) {
    SyxForm* form = Open("r.syx", Join({UsingPhrase(0), ScaleAndPhrase()}));
    AutoRiffForm w;
    w.SetInfo(*form, 0);
    EXPECT_EQ(w.Heading(), "Auto-Riff Phrase");
    EXPECT_EQ(w.Title(), "Phrase Number 1");
    EXPECT_EQ(w.StepLabel(0), "Step 1");
    // Cells are addressed by key and by visible column, not by step. Unscrolled, column 2 is the
    // third step, where key 3 holds 3 + 2 = 5.
    EXPECT_EQ(w.Cell(3, 2).toStdString(), *NoteText(5, 3));
    // At the far end the eight columns show steps 9 to 16, so column 0 now reads index 8 of each
    // key and column 7 reads index 15.
    w.Scroll()->setValue(w.Scroll()->maximum());
    EXPECT_EQ(w.StepLabel(0), "Step 9");
    EXPECT_EQ(w.StepLabel(7), "Step 16");
    EXPECT_EQ(w.Cell(0, 0), "repeat");
    EXPECT_EQ(w.Cell(0, 1), "end");
    // Key 11 at its last step holds 11 + 15 = 26, the last byte of the phrase, so a wrong row
    // length or scroll offset would show here.
    EXPECT_EQ(w.Cell(11, 7).toStdString(), *NoteText((11 + 15) % 48, 11));

    // Phrase 1 is not in the file, and phrase 10 does not exist.
    AutoRiffForm absent;
    // A phrase number in range without data gives dashes, while one out of range leaves title and
    // cells blank.
    absent.SetInfo(*form, 1);
    EXPECT_EQ(absent.Cell(5, 5), "-");
    AutoRiffForm past;
    past.SetInfo(*form, 10);
    EXPECT_EQ(past.Title(), "");
    EXPECT_EQ(past.Cell(0, 0), "");
}

TEST_F(ViewersTest, EachSideButtonOpensItsWindowModallyOverTheMainWindow) {
    // Scales 1 and 0, in that order, make the two halves differ, so a window that swapped them
    // would not pass. The second patch, at number 1, serves the auto-riff button.
    SyxForm* scales = Open("s.syx", Join({UsingScales(1, 0), UsingPhrase(0), ScaleAndPhrase()}));
    Click(scales, 0, 0);
    struct Case {
        int button;
        const char* heading;
    };
    for (const Case c :
         {Case{DetailsPanel::Globals, "Globals"}, Case{DetailsPanel::Harmonist, "Harmonist Scale"},
          Case{DetailsPanel::Info, "Stored Patch Information"}}) {
        // Copied out while the window is open and compared after Press, when the window may no
        // longer exist.
        QString heading, title, scale;
        QWidget* owner = nullptr;
        WhileModal([&](QWidget* w) {
            auto* d = qobject_cast<DataWindow*>(w);
            ASSERT_NE(d, nullptr);
            heading = d->Heading();
            title = d->windowTitle();
            owner = d->parentWidget();
            if (auto* h = qobject_cast<HarmonistForm*>(d)) scale = h->Title(0) + "|" + h->Title(1);
        });
        Press(scales, c.button);
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(title, scales->Caption());
        EXPECT_EQ(owner, mdi.get());
        if (c.button == DetailsPanel::Harmonist) {
            EXPECT_EQ(scale, "Scale 2|Scale 1");
        }
    }
    // The auto-riff button works on the selected patch, so the selection moves to the one that
    // holds a phrase.
    Click(scales, 0, 1);
    QString phrase;
    WhileModal([&](QWidget* w) { phrase = qobject_cast<AutoRiffForm*>(w)->Title(); });
    Press(scales, DetailsPanel::AutoRiff);
    EXPECT_EQ(phrase, "Phrase Number 1");
    EXPECT_FALSE(scales->SaveStatus()) << "the viewers change nothing";
}

// Puts the five file information records, types 0 to 4, in front of one empty GT-3 patch, so that
// a set opened from these bytes has stored information to show.
Bytes WithInfo(const SysInfo& info) {
    Bytes out;
    for (int t = 0; t < 5; ++t) {
        const Bytes r = FileInfoRecord(info, t);
        out.insert(out.end(), r.begin(), r.end());
    }
    return Join({out, test::ZeroPatch(3, 0, 0)});
}

TEST_F(ViewersTest, TheOtherInfoIsStoredWhicheverWayTheWindowIsClosed) {
    SysInfo info;
    // A day count with the time as its fraction: 45000.75 is 15 March 2023 at 18:00.
    info.dates[InfoCreatedOn] = 45000.75;
    info.texts[InfoCreatedBy] = "Ann";
    info.texts[InfoOther] = "first line\r\nsecond line";
    enum How { CloseButton, CloseBox, Escape };
    struct Case {
        const char* what;
        How how;
        std::optional<QString> typed; // nothing: closed untouched
        bool myInfo;
        std::string stored;
        bool marker;
    };
    // With no user information set, the "My info" button empties the text, which counts as a
    // change: the last case expects an empty text and the unsaved marker.
    Settings.UserInfo = "";
    // The text is stored with CRLF line ends but edited with LF. Closing untouched must give back
    // the same bytes and leave the marker off, though the editor's text differs from the stored
    // one; typed text gets its CRLF back.
    const Case cases[] = {
        {"untouched, Close", CloseButton, {}, false, "first line\r\nsecond line", false},
        {"untouched, close box", CloseBox, {}, false, "first line\r\nsecond line", false},
        {"untouched, Escape", Escape, {}, false, "first line\r\nsecond line", false},
        {"typed, Close", CloseButton, "one\ntwo", false, "one\r\ntwo", true},
        {"typed, close box", CloseBox, "one\ntwo", false, "one\r\ntwo", true},
        {"typed, Escape", Escape, "one\ntwo", false, "one\r\ntwo", true},
        {"My info with none set", CloseButton, {}, true, "", true},
    };
    for (const Case& c : cases) {
        SyxForm* form = Open("i.syx", WithInfo(info));
        // The set must start unmarked, or the marker checked at the end of the case would say
        // nothing about the window.
        ASSERT_FALSE(form->SaveStatus());
        QStringList values;
        QString shown;
        WhileModal([&](QWidget* w) {
            auto* d = qobject_cast<PatchInfoForm*>(w);
            ASSERT_NE(d, nullptr);
            for (int k = 0; k < 4; ++k) values << d->InfoValue(k);
            shown = d->InfoValue4()->toPlainText();
            if (c.typed) d->InfoValue4()->setPlainText(*c.typed);
            if (c.myInfo) QTest::mouseClick(d->SetDef(), Qt::LeftButton);
            switch (c.how) {
            case CloseButton:
                QTest::mouseClick(d->CloseButton(), Qt::LeftButton);
                break;
            case CloseBox:
                d->close();
                break;
            case Escape:
                QTest::keyClick(d, Qt::Key_Escape);
                break;
            }
            // Checked before WhileModal's own close, so it proves that the case's way of closing
            // worked.
            EXPECT_FALSE(d->isVisible()) << c.what;
        });
        Press(form, DetailsPanel::Info);
        // Filled values carry a leading space. Of the two left unset, the third shows nothing and
        // the fourth a lone space.
        EXPECT_EQ(values, (QStringList{" " + QString::fromStdString(InfoDateText(45000.75)), " Ann",
                                       "", " "}))
            << c.what;
        EXPECT_EQ(shown, "first line\nsecond line") << c.what;
        EXPECT_EQ(std::get<std::string>(form->SysInfo(InfoOther)), c.stored) << c.what;
        EXPECT_EQ(form->SaveStatus(), c.marker) << c.what;
        // Each case opens i.syx anew. Left open, the file would only come forward with the text
        // the previous case stored.
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

TEST_F(ViewersTest, InfoSaysSoWhenTheSetHoldsNoStoredInformation) {
    SysInfo only;
    // Notes alone count as stored information, so the second case expects no message.
    only.texts[InfoOther] = "notes";
    const struct {
        const char* what;
        Bytes bytes;
        const char* note;
    } cases[] = {
        {"no file information", test::ZeroPatch(3, 0, 0), "This set holds no stored information."},
        {"only other information", WithInfo(only), ""},
    };
    for (const auto& c : cases) {
        SyxForm* form = Open(QString("n%1.syx").arg(&c - cases), c.bytes);
        PatchInfoForm w;
        w.SetInfo(*form);
        EXPECT_EQ(w.NoteText(), c.note) << c.what;
    }
}

TEST_F(ViewersTest, TheOtherInfoKeepsEveryCharacterItHolds) {
    SysInfo info;
    // The no-break space in UTF-8. Qt's toPlainText turns it into an ordinary space, so a window
    // that stored that text would lose the character and mark an untouched set as changed.
    const std::string nbsp = "\xC2\xA0";
    info.texts[InfoOther] = "a" + nbsp + "b\r\n" + nbsp;
    struct Case {
        const char* what;
        QString typed; // appended at the end
        std::string stored;
        bool marker;
    };
    const Case cases[] = {
        {"untouched", "", info.texts[InfoOther], false},
        {"typed", QString(QChar(0xA0)) + "c", info.texts[InfoOther] + nbsp + "c", true},
    };
    for (const Case& c : cases) {
        SyxForm* form = Open("n.syx", WithInfo(info));
        WhileModal([&](QWidget* w) {
            auto* d = qobject_cast<PatchInfoForm*>(w);
            ASSERT_NE(d, nullptr);
            // Text goes in at the cursor, so without this move it would land in front of the
            // stored text. In the typed case the result ends in two no-break spaces and a c.
            d->InfoValue4()->moveCursor(QTextCursor::End);
            d->InfoValue4()->insertPlainText(c.typed);
            d->close();
        });
        Press(form, DetailsPanel::Info);
        EXPECT_EQ(std::get<std::string>(form->SysInfo(InfoOther)), c.stored) << c.what;
        EXPECT_EQ(form->SaveStatus(), c.marker) << c.what;
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

TEST(InfoDateShown, IsTheWallClockTimeOfTheDayCountWhateverTheZone) {
    const QLocale was;
    // Day and month names follow the default locale, so the C locale is set to get the English
    // ones, and the former default is put back at the end.
    QLocale::setDefault(QLocale::c());
    struct Case {
        InfoDate date;
        const char* starts; // the date and the hour and minute
    };
    // 1 July 2023 (summer time in many zones) and 1 January 2024, at 14:30.
    for (const Case c : {Case{45108.0 + 14.5 / 24, "Saturday 1 July 2023   14:30"},
                         Case{45292.0 + 14.5 / 24, "Monday 1 January 2024   14:30"}})
        EXPECT_EQ(InfoDateText(c.date).rfind(c.starts, 0), 0u) << InfoDateText(c.date);
    // A day count of 0 stands for no date and gives an empty text.
    EXPECT_EQ(InfoDateText(0), "");
    QLocale::setDefault(was);
}

} // namespace
} // namespace rw
