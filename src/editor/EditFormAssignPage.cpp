// The assign block's page: where its target lists, range sliders, curve, knobs and
// switches sit for the pedal, the CTL and assigns 1 to 8 on each model, and the page
// filled from the patch.

#include "controls/DblVSlider.h"
#include "editor/EditForm.h"
#include "editor/ModelPick.h"
#include "editor/TwipsPlace.h"

#include <QComboBox>
#include <QLabel>
#include <QString>

namespace rw {

namespace {

// Tops of the three target lists; the caption of the first and of the last list
// sits above it, the trigger list shares the last list's row.
constexpr int ListTops[3] = {480, 900, 1500};
constexpr int CaptionAbove = 240;
// The range sliders' captions: the name above the slider, "Range" below its values.
constexpr int RangeCaptionTops[2] = {90, 3090};
// The target range slider stands whole inside the page's background, right of the curve.
constexpr int TargetRangeLeft = 6030;

} // namespace

void EditForm::PlaceList(int combo, int caption, int left, int top) {
    SetTwipsRect(Combo(combo), left, top, 1800, 315);
    if (caption >= 0)
        SetTwipsRect(assLabels_[std::size_t(caption)], left, top - CaptionAbove, 1800, 240);
}

void EditForm::PlaceRange(DblVSlider* slider, int firstCaption, int left) {
    SetTwipsRect(slider, left, 300, 1800, 2790);
    for (int i = 0; i < 2; ++i)
        SetTwipsRect(assLabels_[std::size_t(firstCaption + i)], left + 510, RangeCaptionTops[i],
                     900, 240);
}

void EditForm::PlaceTargetLists(int left) {
    PlaceList(1, 2, left, ListTops[0]);
    PlaceList(2, -1, left, ListTops[1]);
    PlaceList(3, 3, left, ListTops[2]);
}

void EditForm::PlaceSourceRange(int left, const char* caption) {
    PlaceRange(dblSlider1_, 6, left);
    assLabels_[6]->setText(caption);
}

void EditForm::ShowSourceRange() {
    dblSlider1_->show();
    assLabels_[6]->show();
    assLabels_[7]->show();
}

void EditForm::ResetAssignLayout() {
    PlaceSourceRange(4125, "Source");
    dblSlider1_->SetMax(127);
    PlaceTargetLists(2250);
}

bool EditForm::BuildAssignPage() {
    const int m = s_.PatchFormat;
    const int kind = s_.PageCode - ByModel(m, 29, 526, 635); // EXP, CTL, assign n
    if (kind < 0 || kind > 2) return false;
    // Only assigns 1 to 8 have a record to show.
    if (kind == 2 && (s_.AssignNo < 0 || s_.AssignNo > 7)) return false;
    const bool gt6Exp = m == FormatGT6 && kind == 0;
    if (!gt6Exp) ResetAssignLayout();
    PlaceList(4, 1, 180, ListTops[0]);
    PlaceList(5, 0, 180, ListTops[2]);
    SetTwipsRect(picture1_, 5350, 300, 1080, 2355);
    PlaceRange(dblSlider2_, 4, TargetRangeLeft);
    const auto& d = s_.WorkData;
    for (int i = 1; i <= 3; ++i) Combo(i)->show();
    for (int i = 2; i <= 5; ++i) assLabels_[std::size_t(i)]->show();
    dblSlider2_->show();
    if (kind == 2) {
        SetupPage(7875, 3570, QString("Assigns: #%1").arg(s_.AssignNo + 1).toStdString());
        Combo(4)->show();
        assLabels_[1]->show();
        if (m != FormatGT6) {
            Combo(5)->show();
            assLabels_[0]->show();
        }
        dblSlider1_->SetVLine(135);
        ShowSourceRange();
        PlaceVLine(0, 4260);
        const int stride = m == FormatGT6 ? 12 : 16;
        PlaceKnob(0, 180, 2340, 0, int16_t(800 + stride * s_.AssignNo), 0);
        if (m == FormatGT6) {
            PlaceCheck(G2a, 3240, 2070, 307);
        } else {
            const int b = ByModel(m, 254, 221, 0);
            PlaceCheck(G2a, 3240, 2070, int16_t(b));
            PlaceCheck(G3a, 2070, 2070, int16_t(b + 5));
            PlaceKnob(1, 1020, 2340, 0, int16_t(b + 6), 0);
            PlaceCheck(G3b, 2070, 2070, int16_t(b + 7));
        }
        ShowAssign();
        ShowAssignStates();
        return true;
    }
    s_.AssignNo = int16_t(kind - 2);
    const char* title = kind == 0 ? "Assigns: PDL" : "Assigns: CTL";
    SetupPage(7875, 3570, title);
    if (gt6Exp) {
        PlaceSourceRange(780, "Target");
        SetTwipsRect(assLabels_[8], 180, RangeCaptionTops[0], 1110, 240);
        SetTwipsRect(assLabels_[9], 2730, 675 - CaptionAbove, 1800, 240);
        assLabels_[8]->show();
        assLabels_[9]->show();
        dblSlider1_->SetMax(100);
        dblSlider1_->SetVLine(1740);
        dblSlider1_->SetMinValue(d[278]);
        dblSlider1_->SetMaxValue(d[279]);
        ShowSourceRange();
        PlaceTargetLists(4200);
        PlaceVLine(0, 2520);
        SetBlockAddress(0xC00);
        PlaceCheck(G1a, 2730, 675, 280);
        PlaceCheck(G2a, 4200, 2070, 288);
    } else {
        PlaceVLine(0, 4260);
        if (m != FormatGT5 && (kind == 1 || m == FormatGT3))
            SetBlockAddress(kind == 0 ? 0xD00 : 0xE00);
        if (kind == 1) PlaceCheck(G2a, 3240, 2070, int16_t(ByModel(m, 245, 213, 297)));
    }
    s_.WavePedal = 0;
    s_.TargetCode =
        int16_t(m == FormatGT5 ? d[std::size_t(AssignTargetPos())] : WordAt(AssignTargetPos()));
    LoadCurTypes();
    LoadTargetLists();
    dblSlider2_->SetMinValue(WordAt(TargetRangePos()));
    dblSlider2_->SetMaxValue(WordAt(TargetRangePos() + 2));
    if (!gt6Exp) ShowAssignSource();
    fxSelLabel_[0]->setText(title);
    ShowAssignStates();
    return true;
}

} // namespace rw
