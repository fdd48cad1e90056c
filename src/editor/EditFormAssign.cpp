// The assign block's controls: the three target lists shown from their plain
// models, the list handlers, the two range sliders stored and sent in the
// unit's order, the items' on states and the curve from the source range to the
// target range. Where the page places them is in EditFormAssignPage.cpp.

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/WinColour.h"
#include "editor/AssignCurve.h"
#include "editor/EditForm.h"
#include "editor/ModelPick.h"
#include "midi/MidiTransport.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"
#include "patchdata/ParamAddress.h"
#include "shell/ScreenTwips.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace rw {

namespace {

// The first byte of assign n's record.
int AssignFirst(int model, int n) {
    // Records stand 16 bytes apart on the GT-3 and GT-5 and 12 on the GT-6, with n counted from 0:
    // n = 2 on the GT-6 gives 298 + 24 = 322. An n below zero would land in front of the records,
    // so callers test or clamp it first.
    return ByModel(model, 246 + 16 * n, 214 + 16 * n, 298 + 12 * n);
}

// The CurTypes entry that the type list of effect entry block steers; -1 for
// none.
int CurTypesEntry(int model, int block) {
    // For example, block 6 on the GT-3 steers entry 3, while block 4 steers none. No GT-6 block
    // leads to entry 1.
    switch (model) {
    case FormatGT3:
        return block <= 2 ? block : block == 6 ? 3 : -1;
    case FormatGT5:
        return block <= 2 ? block : block == 8 ? 3 : -1;
    default:
        return block == 0 ? 0 : block == 1 ? 2 : block == 5 ? 3 : -1;
    }
}

} // namespace

// AssignNo is -2 for the EXP pedal, -1 for CTL and 0 up for the numbered assigns. The target code
// found here is one byte on the GT-5 and a two-byte word on the others.
int EditForm::AssignTargetPos() const {
    const int m = s_.PatchFormat;
    if (s_.AssignNo == -2) return ByModel(m, 232, 200, 282);
    if (s_.AssignNo == -1) return ByModel(m, 239, 206, 291);
    return AssignFirst(m, s_.AssignNo) + ByModel(m, 1, 0, 2);
}

// The range is two words, the minimum here and the maximum two bytes further on.
int EditForm::TargetRangePos() const {
    const int m = s_.PatchFormat;
    if (s_.AssignNo == -2) return ByModel(m, 234, 202, 284);
    if (s_.AssignNo == -1) return ByModel(m, 241, 208, 293);
    return AssignFirst(m, s_.AssignNo) + ByModel(m, 3, 2, 4);
}

// The source range is two single bytes, minimum then maximum. The source itself lies two bytes
// before it, which is why callers subtract 2.
int EditForm::SourceRangePos() const {
    const int m = s_.PatchFormat;
    if (s_.AssignNo == -2 && m == FormatGT6) return 278;
    // The EXP and CTL pages borrow the first assign's record here. Without the clamp, AssignNo -1
    // on the GT-3 would give 239, which is the CTL's own target code.
    return AssignFirst(m, std::max<int>(s_.AssignNo, 0)) + ByModel(m, 9, 8, 10);
}

// The high byte comes first and counts 128s: bytes 2 and 44 make 300.
int EditForm::WordAt(int pos) const {
    return s_.WorkData[std::size_t(pos)] * 128 + s_.WorkData[std::size_t(pos) + 1];
}

// A position outside the record is dropped without a word. The working copy is written whether or
// not there is a MIDI transport, so editing works without one.
void EditForm::StoreByte(int pos, int value) {
    if (!InRecord(pos)) return;
    s_.WorkData[std::size_t(pos)] = uint8_t(value);
    if (midi_)
        midi_->SendLive(uint32_t(ParamAddress(int16_t(pos), s_.BaseAddr, s_.PatchFormat)),
                        int16_t(value), s_.PatchFormat);
}

// Splits a value the way WordAt joins it, and writes neither byte unless both fit in the record. A
// value of 300 is kept as 2 and 44 and handed to the live sender as 300 - 32768 = -32468.
void EditForm::StoreWord(int pos, int value) {
    if (!InRecord(pos, 2)) return;
    s_.WorkData[std::size_t(pos)] = uint8_t(value / 128);
    s_.WorkData[std::size_t(pos) + 1] = uint8_t(value & 127);
    // The live sender sends a value below zero as two bytes of seven bits.
    if (midi_)
        midi_->SendLive(uint32_t(ParamAddress(int16_t(pos), s_.BaseAddr, s_.PatchFormat)),
                        int16_t(value - 0x8000), s_.PatchFormat);
}

// The list-filling functions work on this copy, not on the state. Their result must go back
// through KeepFields before a list handler runs, because handlers change the same fields and a
// later write-back would undo that.
TargetFields EditForm::Fields() const {
    TargetFields f;
    f.code = s_.TargetCode;
    f.kind = s_.TargetKind;
    f.offset = s_.TargetOffset;
    f.first = s_.TargetFirst;
    f.last = s_.TargetLast;
    f.wavePedal = s_.WavePedal != 0;
    f.curTypes = s_.CurTypes;
    return f;
}

void EditForm::KeepFields(const TargetFields& f) {
    s_.TargetCode = f.code;
    s_.TargetKind = f.kind;
    s_.TargetOffset = f.offset;
    s_.TargetFirst = f.first;
    s_.TargetLast = f.last;
    // The flag is kept as -1 for true, so readers compare it with zero and not with 1.
    s_.WavePedal = f.wavePedal ? -1 : 0;
    s_.CurTypes = f.curTypes;
}

void EditForm::ShowTargetList(int combo) {
    // Combos are numbered from 1 and their models from 0.
    const TargetList& l = targetLists_[std::size_t(combo - 1)];
    QComboBox* c = Combo(combo);
    const QSignalBlocker hold(c);
    // A list that already matches is not rebuilt. The item data counts as well as the text,
    // because the same captions can stand for other target codes.
    bool same = c->count() == int(l.items.size());
    for (int i = 0; same && i < c->count(); ++i)
        same = c->itemText(i).toStdString() == l.items[std::size_t(i)] &&
               c->itemData(i).toInt() == l.itemData[std::size_t(i)];
    if (!same) {
        c->clear();
        for (std::size_t i = 0; i < l.items.size(); ++i)
            c->addItem(QString::fromStdString(l.items[i]), int(l.itemData[i]));
    }
    c->setEnabled(l.enabled);
    // The index belongs to the new items, so it is set only after they are in; adding to an empty
    // combo box would otherwise leave its first item selected.
    c->setCurrentIndex(l.listIndex);
}

// Setting an index from code does not emit the activated signal the handlers are connected to, so
// the handler is called directly. While Updating is set, most of the handlers return at once.
void EditForm::SelectInCombo(int combo, int index) {
    {
        const QSignalBlocker hold(Combo(combo));
        Combo(combo)->setCurrentIndex(index);
    }
    // A selection made here is handled as a user's choice, changed index or not.
    switch (combo) {
    case 1:
        Combo1_Click();
        break;
    case 2:
        Combo2_Click();
        break;
    case 3:
        Combo3_Click();
        break;
    case 4:
        Combo4_Click();
        break;
    default:
        Combo5_Click();
        break;
    }
}

// The key joins the selections of the first two lists, so both must be up to date before the
// parameter list is filled.
std::string EditForm::TargetKey() const {
    return TargetListKey(Combo(1)->currentIndex(),
                         Combo(2)->count() ? Combo(2)->currentIndex() : -1);
}

void EditForm::FillSubCombo() {
    TargetFields f = Fields();
    FillTargetSubCombo(targetLists_[1], f, Combo(1)->currentIndex(), s_.PatchFormat);
    KeepFields(f);
    ShowTargetList(2);
    // Outside of loading, this runs Combo2_Click, which goes on to refill the parameter list. A
    // disabled type list starts no such chain.
    if (targetLists_[1].enabled) SelectInCombo(2, targetLists_[1].listIndex);
}

void EditForm::FillParamCombo() {
    TargetFields f = Fields();
    FillTargetParamCombo(targetLists_[2], f, TargetKey(), s_.PatchFormat);
    KeepFields(f);
    ShowTargetList(3);
    // Ends in Combo3_Click, which fits the target range slider to the parameter and, unless
    // Updating is set, also stores a full range and the new target.
    SelectInCombo(3, targetLists_[2].listIndex);
}

// Works from TargetCode, WavePedal and CurTypes, so callers set these first. The first list keeps
// its items and only its selection moves.
void EditForm::LoadTargetLists() {
    TargetFields f = Fields();
    SelectTargetBlock(targetLists_[0], f, s_.PatchFormat);
    KeepFields(f);
    {
        // Loading runs while Updating holds the effect list's handler back.
        const QSignalBlocker hold(Combo(1));
        Combo(1)->setCurrentIndex(targetLists_[0].listIndex);
    }
    FillSubCombo();
    // Called outright because Combo2_Click, which would otherwise do it, returns early while
    // Updating is set.
    FillParamCombo();
}

void EditForm::Combo1_Click() {
    if (s_.Updating) return;
    const int b = Combo(1)->currentIndex();
    // Kind is the CurTypes entry plus one, leaving 0 for a block without one: GT-3 block 6 gives 3
    // + 1 = 4.
    s_.TargetKind = int16_t(CurTypesEntry(s_.PatchFormat, b) + 1);
    FillSubCombo();
    // For the other kinds the refill is left to Combo2_Click, reached through FillSubCombo.
    if (s_.TargetKind == 0) FillParamCombo();
}

void EditForm::Combo2_Click() {
    if (s_.Updating) return;
    const int k = CurTypesEntry(s_.PatchFormat, Combo(1)->currentIndex());
    // The choice goes into CurTypes only; the patch's own type byte is neither changed nor sent.
    // It must be in place before FillParamCombo copies the fields.
    if (k >= 0) s_.CurTypes[std::size_t(k)] = uint8_t(Combo(2)->currentIndex());
    FillParamCombo();
}

void EditForm::Combo3_Click() {
    const int m = s_.PatchFormat;
    const int index = Combo(3)->currentIndex();
    if (index < 0) return;
    const int t = Combo(3)->itemData(index).toInt();
    const int p = TargetToPos(t, m);
    const int limit = ByModel(m, 204, 122, 227);
    // Targets without a parameter range of their own keep this maximum of 1 and take a negative
    // format. For an ordinary parameter, the format is its position in the patch. On the GT-6,
    // code 230 gets -33 and code 232 gets -59.
    int16_t max = 1, format = -30;
    if (t >= limit && p >= 0) {
        if (m == FormatGT3)
            format = t == 204 ? -33 : -30;
        else if (m == FormatGT5)
            format = t < 124 ? -30 : -59;
        else
            format = t < 229 ? -30 : t < 231 ? -33 : t < 233 ? -59 : -30;
    } else if (m == FormatGT5 && p < 0) {
        format = p == -2 ? -33 : -30;
    } else {
        max = ParamMax(p);
        format = int16_t(p);
    }
    // Maximum and format are set during loading too, so that the slider has the right scale before
    // the patch's values are put in.
    dblSlider2_->SetMax(max);
    dblSlider2_->SetTFormat(format);
    if (s_.Updating) return;
    // A newly chosen target starts with its whole range, since the old limits belonged to another
    // parameter.
    dblSlider2_->SetMaxValue(dblSlider2_->Max());
    dblSlider2_->SetMinValue(0);
    DblVSlider2_Change();
    // The range goes out before the target it belongs to.
    if (m == FormatGT5)
        StoreByte(AssignTargetPos(), t);
    else
        StoreWord(AssignTargetPos(), t);
}

void EditForm::Combo4_Click() {
    if (s_.Updating) return;
    const int m = s_.PatchFormat;
    const int s = SourceRangePos() - 2;
    const int index = Combo(4)->currentIndex();
    StoreByte(s, index);
    if (m != FormatGT6) {
        const bool wave = index == ByModel(m, 6, 5, -1);
        // The target lists depend on WavePedal, so they are reloaded only when the source changes
        // to or from that entry. Updating is held meanwhile so that the reload does not reset the
        // range or send anything.
        if (wave != (s_.WavePedal != 0)) {
            s_.WavePedal = wave ? -1 : 0;
            s_.Updating = true;
            // Six bytes before the source lies the target code: for the GT-3's first assign, 253 -
            // 6 = 247, as AssignTargetPos gives.
            s_.TargetCode =
                int16_t(m == FormatGT5 ? s_.WorkData[std::size_t(s - 6)] : WordAt(s - 6));
            LoadTargetLists();
            s_.Updating = false;
        }
    }
    ShowAssignSource();
}

void EditForm::Combo5_Click() {
    if (s_.Updating || s_.PatchFormat == FormatGT6) return;
    // Two bytes past the start of the source range is the trigger, the byte ShowAssignSource reads
    // as s + 4.
    StoreByte(SourceRangePos() + 2, Combo(5)->currentIndex());
    ShowAssignSource();
}

void EditForm::DblVSlider1_Change() {
    if (s_.AssignNo >= 0) DrawAssignCurve();
    const int p = SourceRangePos();
    const int min = dblSlider1_->MinValue(), max = dblSlider1_->MaxValue();
    // Only bytes that differ from the working copy are sent, so a slider that agrees with the
    // patch causes no traffic.
    const bool minChanged = min != s_.WorkData[std::size_t(p)];
    const bool maxChanged = max != s_.WorkData[std::size_t(p) + 1];
    // Going from 40-60 to 70-90 sends 90 and then 70; going to 10-20 sends 10 and then 20. Either
    // way the minimum never passes the maximum in between.
    const bool lowered = min < s_.WorkData[std::size_t(p)];
    // The unit keeps its range whole: a lowered minimum goes first, a raised one
    // last.
    if (lowered && minChanged) StoreByte(p, min);
    if (maxChanged) StoreByte(p + 1, max);
    if (!lowered && minChanged) StoreByte(p, min);
}

void EditForm::DblVSlider2_Change() {
    const int p = TargetRangePos();
    if (dblSlider2_->MinValue() != WordAt(p)) StoreWord(p, dblSlider2_->MinValue());
    if (dblSlider2_->MaxValue() != WordAt(p + 2)) StoreWord(p + 2, dblSlider2_->MaxValue());
    if (s_.AssignNo >= 0) DrawAssignCurve();
}

// Takes the types from the patch again, dropping those merely picked in the type list. It must run
// before LoadTargetLists, which builds its lists from them.
void EditForm::LoadCurTypes() {
    const auto& d = s_.WorkData;
    const int m = s_.PatchFormat;
    s_.CurTypes = {d[std::size_t(ByModel(m, 1, 24, 2))],
                   m == FormatGT6 ? uint8_t(0) : d[std::size_t(ByModel(m, 27, 33, 0))],
                   d[std::size_t(ByModel(m, 37, 42, 44))], d[std::size_t(ByModel(m, 78, 81, 95))]};
}

void EditForm::ShowAssign() {
    const int m = s_.PatchFormat;
    const int n = s_.AssignNo;
    const int a = AssignFirst(m, n);
    const int s = SourceRangePos() - 2;
    const auto& d = s_.WorkData;
    // Held while the controls are filled, so that the list handlers take none of it for a user's
    // choice.
    s_.Updating = true;
    s_.TargetCode = int16_t(m == FormatGT5 ? d[std::size_t(a)] : WordAt(AssignTargetPos()));
    groups_[G2a]->Selected(int16_t(d[std::size_t(s + 1)]));
    dblSlider1_->SetMinValue(d[std::size_t(s + 2)]);
    dblSlider1_->SetMaxValue(d[std::size_t(s + 3)]);
    if (m != FormatGT5) SetBlockAddress(0xF00 + n * 0x100);
    const int firstCC = ByModel(m, 7, 8, 6);
    const int source = d[std::size_t(s)];
    {
        // Sources from firstCC up are controller choices and share one list entry. On the GT-3,
        // source 20 selects entry 7, and the knob shows 20 - 7 = 13.
        const int v[] = {source, firstCC};
        const QSignalBlocker hold(Combo(4));
        Combo(4)->setCurrentIndex(MinOf(v));
    }
    if (m != FormatGT6) {
        groups_[G3a]->Selected(int16_t(d[std::size_t(s + 6)]));
        groups_[G3b]->Selected(int16_t(d[std::size_t(s + 8)]));
    }
    s_.WavePedal = m != FormatGT6 && source == ByModel(m, 6, 5, -1) ? -1 : 0;
    LoadCurTypes();
    LoadTargetLists();
    // Comes after LoadTargetLists, which has set the slider's maximum and format for this target.
    const int r = TargetRangePos();
    dblSlider2_->SetMinValue(WordAt(r));
    dblSlider2_->SetMaxValue(WordAt(r + 2));
    // On the GT-3 and GT-5 this call leaves Updating false, so the filling that needs the guard is
    // done before it.
    ShowAssignSource();
    fxSelLabel_[0]->setText(QString("Assigns: #%1").arg(n + 1));
    DrawAssignCurve();
    s_.Updating = false;
}

void EditForm::ShowAssignSource() {
    const int m = s_.PatchFormat;
    const int n = std::max<int>(s_.AssignNo, 0);
    const int s = SourceRangePos() - 2;
    const auto& d = s_.WorkData;
    if (m == FormatGT6) {
        knobs_[0]->SetValue(d[std::size_t(s)] >= 6 ? d[std::size_t(s)] - 6 : 0);
        RefreshParamInUse();
        return;
    }
    const int c = ByModel(m, 7, 8, 0);
    s_.Updating = true;
    // Only this source uses a trigger; with any other, the trigger list is disabled and shows its
    // first entry.
    const bool internal = d[std::size_t(s)] == ByModel(m, 5, 4, -1);
    Combo(5)->setEnabled(internal);
    {
        const int v[] = {d[std::size_t(s + 4)], c + 1};
        const QSignalBlocker hold(Combo(5));
        Combo(5)->setCurrentIndex(internal ? MinOf(v) : 0);
    }
    // The controller number comes from the source or, failing that, from the trigger, whose
    // controller entries begin one later. On the GT-3, source 5 with trigger 12 shows 12 - 7 - 1 =
    // 4.
    knobs_[0]->SetValue(d[std::size_t(s)] >= c           ? d[std::size_t(s)] - c
                        : d[std::size_t(s + 4)] >= c + 1 ? d[std::size_t(s + 4)] - c - 1
                                                         : 0);
    if (s_.AssignNo >= 0) {
        const bool wave = d[std::size_t(s)] == ByModel(m, 6, 5, -1);
        // One knob serves two bytes of the record: for the GT-3's second assign, 276 with the wave
        // source and 274 otherwise.
        const int pos = wave ? ByModel(m, 260, 227, 0) + 16 * n : ByModel(m, 258, 225, 0) + 16 * n;
        // The knob takes the range of the position it is bound to: time and rate
        // differ.
        knobs_[1]->SetTFormat(int16_t(pos));
        knobs_[1]->SetMax(ParamMax(pos));
        knobLabels_[1]->setText(QString::fromStdString(
            ModelData().Entry(ParamNamesGT3, wave ? 260 : 258).value_or(std::string())));
        knobs_[1]->SetValue(d[std::size_t(pos)]);
        // Both groups are placed on the same spot, so exactly one may be visible.
        groups_[G3a]->Visible(!wave);
        groups_[G3b]->Visible(wave);
    }
    s_.Updating = false;
    // A new source can bring the CC knob into use or take it out.
    RefreshParamInUse();
}

void EditForm::ShowAssignStates() {
    const auto& d = s_.WorkData;
    const int m = s_.PatchFormat;
    for (int i = 0; i < 10; ++i) {
        bool on = false;
        if (m == FormatGT5) {
            // The GT-5 packs these states into bits: byte 7 holds the pedal and CTL, byte 5
            // assigns 1 to 4, byte 4 assigns 5 to 8. Box 7, assign 6, is bit 1 of byte 4.
            on = i < 2 ? (d[7] & (1 << i)) != 0
                       : (d[std::size_t(5 - (i - 2) / 4)] & (1 << ((i - 2) & 3))) != 0;
        } else {
            const int pos = i == 0   ? ByModel(m, 231, 0, 277)
                            : i == 1 ? ByModel(m, 238, 0, 289)
                                     : AssignFirst(m, i - 2);
            on = d[std::size_t(pos)] != 0;
        }
        subFxLabels_[std::size_t(i)]->setStyleSheet(
            QString("color: white; background: %1;")
                .arg(FromWinColour(on ? 0xC0 : 0x808080).name()));
    }
}

void EditForm::DrawAssignCurve() {
    s_.CurveW = TwipsToPixelsX(1065);
    s_.CurveH = TwipsToPixelsY(2340);
    const auto c =
        AssignCurveCorners({dblSlider1_->MinValue(), dblSlider1_->MaxValue(), dblSlider1_->Max()},
                           {dblSlider2_->MinValue(), dblSlider2_->MaxValue(), dblSlider2_->Max()},
                           s_.CurveW, s_.CurveH);
    QPolygon shape;
    for (std::size_t i = 0; i < c.size(); ++i) {
        s_.CurvePts[i] = {c[i].x, c[i].y};
        shape << QPoint(c[i].x, c[i].y);
    }
    const qreal ratio = picture1_->devicePixelRatioF();
    // The pixmap is sized in device pixels and then given the ratio, so the drawing below keeps to
    // logical pixels and stays sharp on scaled screens.
    QPixmap pm(picture1_->size() * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(QColor(0x20, 0x20, 0x20));
    QPainter g(&pm);
    g.setPen(QColor(0x50, 0x50, 0x50));
    // Grid lines at each quarter of the height: 156 pixels give 0, 39, 78, 117 and 156. The height
    // must be at least 4, or the step would be zero and the loop would not end.
    for (int y = 0; y <= s_.CurveH; y += s_.CurveH / 4) g.drawLine(0, y, s_.CurveW, y);
    g.setBrush(FromWinColour(0x502030));
    g.setPen(Qt::white);
    g.drawPolygon(shape, Qt::OddEvenFill);
    // The painter has to let go of the pixmap before the label takes it.
    g.end();
    picture1_->setPixmap(pm);
    picture1_->show();
}

} // namespace rw
