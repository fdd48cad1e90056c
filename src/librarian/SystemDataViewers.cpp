/*
 * Builds the three system data windows and fills their labels from a librarian window. The
 * constructors lay out empty labels in twips; SetInfo then reads the bytes through a SysDataView,
 * has them turned into texts and fits these into the labels. The globals and harmonist windows
 * read once for each SetInfo, while the auto-riff window keeps its view and reads again whenever
 * its scroll bar moves. Number ranges are checked by the text functions, and a missing result
 * blanks the labels.
 */
#include "librarian/SystemDataViewers.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include "controls/FitText.h"
#include "librarian/SyxForm.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

constexpr const char* kKeys[PhraseKeys] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                           "Gb", "G",  "Ab", "A",  "Bb", "B"};

// Reads the librarian window's bytes for as long as the window lives.
SysDataView ViewOf(const SyxForm& frm) {
    // The QPointer becomes null when the librarian window is destroyed. A view kept longer than
    // that then returns FFh, the absent mark, instead of reaching into a dead object.
    QPointer<const SyxForm> source(&frm);
    return [source](int i) { return source ? source->SysData(i) : uint8_t(0xFF); };
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Globals

GlobalsForm::GlobalsForm() : DataWindow(4095, 2250, "Globals", {2985, 1800}) {
    BackgroundAbove(1680);
    struct Place {
        int labelX, valueX, y, valueWidth;
    };
    // The places stand in the order of the rows from GlobalsRows, as SetInfo pairs the two by
    // index.
    constexpr Place places[GlobalRows] = {{90, 1110, 390, 1455},   {90, 1110, 720, 615},
                                          {90, 1110, 1020, 615},   {2310, 3390, 720, 615},
                                          {2310, 3390, 1020, 615}, {90, 1110, 1320, 1035}};
    for (int r = 0; r < GlobalRows; ++r) {
        const Place& p = places[r];
        // The label ends 60 twips before its value: 1110 - 90 - 60 = 960 wide in the left column,
        // 3390 - 2310 - 60 = 1020 in the right.
        labels_[std::size_t(r)] = TextLabel(p.labelX, p.y, p.valueX - p.labelX - 60, "");
        values_[std::size_t(r)] = ValueLabel(p.valueX, p.y, p.valueWidth);
    }
    // Below the line, beside "Close": why every value reads "-".
    note_ = TextLabel(90, 1800, 2835, "", 315);
}

void GlobalsForm::SetInfo(const SyxForm& frm) {
    setWindowTitle(frm.Caption());
    const auto rows = GlobalsRows(frm.PatchFormat(), ViewOf(frm));
    for (int r = 0; r < GlobalRows; ++r) {
        const GlobalRow& row = rows[std::size_t(r)];
        SetFittingText(labels_[std::size_t(r)], Q(row.label));
        SetFittingText(values_[std::size_t(r)], Q(row.value));
        // Visibility is set both ways, so a row hidden for one model comes back when the window is
        // filled from a set of another.
        labels_[std::size_t(r)]->setVisible(row.shown);
        values_[std::size_t(r)]->setVisible(row.shown);
    }
    SetFittingText(note_, Q(NoGlobalsText(frm.PatchFormat(), ViewOf(frm))));
}

QString GlobalsForm::NoteText() const {
    return note_->text();
}

QString GlobalsForm::LabelText(int row) const {
    return labels_.at(std::size_t(row))->text();
}
QString GlobalsForm::ValueText(int row) const {
    return values_.at(std::size_t(row))->text();
}
bool GlobalsForm::RowShown(int row) const {
    // isHidden tells whether the label itself was hidden. isVisible would also be false for a
    // shown row while the window is not yet open.
    return !values_.at(std::size_t(row))->isHidden();
}

// Harmonist

HarmonistForm::HarmonistForm() : DataWindow(5955, 3660, "Harmonist Scale", {4860, 3150}) {
    BackgroundAbove(3030);
    // The integer division gives 2977, used as the divider's place and as the left edge of the
    // second scale.
    constexpr int half = 5955 / 2;
    auto* divider = new QFrame(this);
    divider->setGeometry(TwipsRect(half, 300, 15, 2730));
    divider->setFrameShape(QFrame::VLine);
    for (int h = 0; h < 2; ++h) {
        const int left = h * half;
        titles_[std::size_t(h)] =
            TextLabel(left, 360, half, "", 255, Qt::AlignHCenter | Qt::AlignVCenter);
        for (int block = 0; block < 2; ++block) {
            const int x = left + 90 + block * 1440;
            TextLabel(x, 720, 1380, " Direct (input)", 255);
            TextLabel(x, 960, 1380, " Effect (output)", 255);
            // The two halves hold two blocks of six notes. For h = 1, block = 1 and r = 2, k is 8
            // (Ab), the line lies at x = 2977 + 90 + 1440 = 4507 and y = 1260 + 570 = 1830, and
            // its value goes to index 12 + 8 = 20.
            for (int r = 0; r < 6; ++r) {
                const int k = block * 6 + r;
                const int y = 1260 + 285 * r;
                TextLabel(x, y, 330, kKeys[k]);
                TextLabel(x + 330, y, 420, "-->");
                values_[std::size_t(h * ScaleNotes + k)] = ValueLabel(x + 750, y, 615);
            }
        }
    }
}

void HarmonistForm::SetInfo(const SyxForm& frm, int loadHR1, int loadHR2) {
    setWindowTitle(frm.Caption());
    const SysDataView sys = ViewOf(frm);
    ShowScale(sys, loadHR1, 0);
    ShowScale(sys, loadHR2, 1);
}

void HarmonistForm::ShowScale(const SysDataView& sys, int n, int half) {
    // A number out of range, such as -1, gives no notes. The title and the twelve values are then
    // blanked, so nothing stays from the scale shown before.
    const auto notes = ScaleTexts(n, sys);
    SetFittingText(titles_[std::size_t(half)], notes ? Q(ScaleTitle(n)) : QString());
    for (int k = 0; k < ScaleNotes; ++k)
        SetFittingText(values_[std::size_t(half * ScaleNotes + k)],
                       notes ? Q((*notes)[std::size_t(k)]) : QString());
}

QString HarmonistForm::Title(int half) const {
    return titles_.at(std::size_t(half))->text();
}
QString HarmonistForm::Value(int k) const {
    return values_.at(std::size_t(k))->text();
}

// Auto-Riff

AutoRiffForm::AutoRiffForm()
    : DataWindow(9030, 3960, "Auto-Riff Phrase", {7935, 3450}),
      scroll_(new QScrollBar(Qt::Vertical, this)) {
    BackgroundAbove(3330);
    number_ = TextLabel(90, 300, 2400, "", 255);
    number_->setStyleSheet("background: #c0c0d0; color: black;");
    TextLabel(870 + 630 * 5, 420, 615, "In", 255, Qt::AlignCenter);
    for (int i = 0; i < PhraseKeys; ++i)
        TextLabel(750 + 630 * i, 660, 615, kKeys[i], 255, Qt::AlignCenter);
    // The cells are stored key by key, eight rows to a key, in the order PhraseTexts uses. The
    // first labels read Step 1 to Step 8, which fits the scroll bar's starting value of 0.
    for (int j = 0; j < PhraseRowsShown; ++j) {
        steps_[std::size_t(j)] = TextLabel(90, 900 + 300 * j, 660, QString("Step %1").arg(j + 1));
        for (int i = 0; i < PhraseKeys; ++i)
            cells_[std::size_t(j + PhraseRowsShown * i)] =
                ValueLabel(750 + 630 * i, 900 + 300 * j, 615);
    }
    TextLabel(8190, 660, 660, "Steps", 255, Qt::AlignCenter);
    TextLabel(8640, 900, 390, " 1-8");
    TextLabel(8640, 2995, 390, " 9-16");
    scroll_->setGeometry(TwipsRect(8370, 900, 255, 2355));
    // The value is the number of steps scrolled past: 0 shows steps 1 to 8, and 8 shows steps 9 to
    // 16.
    scroll_->setRange(0, PhraseFirstStepLast);
    // A page click also moves one step; Qt's default of 10 would jump the whole range.
    scroll_->setPageStep(1);
    // At v = 3 the labels read Step 4 to Step 11. ShowPhrase takes the same value from the scroll
    // bar, so labels and cells agree.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        for (int j = 0; j < PhraseRowsShown; ++j)
            SetFittingText(steps_[std::size_t(j)], QString("Step %1").arg(j + v + 1));
        ShowPhrase();
    });
}

void AutoRiffForm::SetInfo(const SyxForm& frm, int loadAR) {
    setWindowTitle(frm.Caption());
    // The view and the phrase number are kept because scrolling calls ShowPhrase without the
    // librarian window at hand. The scroll position is left as it was, so another phrase opens at
    // the same steps.
    sys_ = ViewOf(frm);
    phraseNo_ = loadAR;
    ShowPhrase();
}

void AutoRiffForm::ShowPhrase() {
    // Before the first SetInfo sys_ is empty, and calling an empty std::function throws; the test
    // turns that case into blank cells.
    const auto texts = sys_ ? PhraseTexts(phraseNo_, scroll_->value(), sys_) : std::nullopt;
    SetFittingText(number_, texts ? Q(PhraseTitle(phraseNo_)) : QString());
    // One index serves both arrays because they share the same layout.
    for (std::size_t k = 0; k < cells_.size(); ++k)
        SetFittingText(cells_[k], texts ? Q((*texts)[k]) : QString());
}

QString AutoRiffForm::Title() const {
    return number_->text();
}
QString AutoRiffForm::StepLabel(int j) const {
    return steps_.at(std::size_t(j))->text();
}
QString AutoRiffForm::Cell(int i, int j) const {
    // The accessors use at(), which throws for an index outside the array. Here that covers the
    // combined index alone: i = 0 with j = 8 gives the first row of key 1.
    return cells_.at(std::size_t(j + PhraseRowsShown * i))->text();
}

} // namespace rw
