/*
 * Runs a group of label widgets as one check box or a set of radio buttons. SetStyle fixes how
 * many of the widgets count, and placing, showing, texts and painting all work from that last box
 * index. The label right after the last box's own serves as the caption. A click stores the new
 * selection, repaints, then raises the signal, so a listener already reads the new state.
 */
#include "editor/cCheckRadio.h"

#include "editor/TwipsPlace.h"

#include <QLabel>

#include <algorithm>

namespace rw {

namespace {

constexpr int CaptionGap = 270;  // from the caption's top to the highest box
constexpr int LabelOffset = 240; // from a box's left to its label's

// Shows or hides w only when that changes it: a box made in a window not shown yet already
// shows with the window, and showing it outright would polish it at once.
void SetShown(QWidget* w, bool on) {
    if (w->isHidden() == on) w->setVisible(on);
}

} // namespace

cCheckRadio::cCheckRadio(QObject* parent) : QObject(parent) {}

QLabel* cCheckRadio::Box(int i) const {
    return i >= 0 && i < int(boxes_.size()) ? boxes_[i] : nullptr;
}

QLabel* cCheckRadio::BoxLabel(int i) const {
    return i >= 0 && i <= lastBox_ && i < int(labels_.size()) ? labels_[i] : nullptr;
}

QLabel* cCheckRadio::Caption() const {
    const int i = lastBox_ + 1;
    return int(labels_.size()) - 1 > lastBox_ && i >= 0 ? labels_[i] : nullptr;
}

void cCheckRadio::Repaint() {
    for (int i = 0; i <= lastBox_; ++i) {
        QLabel* box = Box(i);
        if (!box || !form_) continue;
        const bool on = i == selected_;
        box->setPixmap(form_->CheckImage(enabled_ ? (on ? 1 : 0) : (on ? 2 : 3)));
    }
}

void cCheckRadio::Enabled(bool on) {
    enabled_ = on;
    Repaint();
}

// Boxes are stacked from the last index down to 0, so box 0 ends lowest. With a caption, three
// boxes, vSpacing_ 240 and y 100, the caption sits at 100, box 2 at 370, box 1 at 610 and box 0 at
// 850.
void cCheckRadio::Top(int16_t y) {
    if (lastBox_ < 0) return;
    int top = y;
    if (QLabel* caption = Caption()) {
        SetTwipsTop(caption, y);
        top = y + CaptionGap;
    }
    for (int i = lastBox_; i >= 0; --i) {
        if (QLabel* box = Box(i)) SetTwipsTop(box, top);
        if (QLabel* label = BoxLabel(i)) SetTwipsTop(label, top);
        top += vSpacing_;
    }
}

void cCheckRadio::Left(int16_t x) {
    if (lastBox_ < 0) return;
    if (QLabel* caption = Caption()) SetTwipsLeft(caption, x);
    for (int i = 0; i <= lastBox_; ++i) {
        const int left = x + i * hSpacing_;
        if (QLabel* box = Box(i)) SetTwipsLeft(box, left);
        if (QLabel* label = BoxLabel(i)) SetTwipsLeft(label, left + LabelOffset);
    }
}

void cCheckRadio::Visible(bool on) {
    if (lastBox_ < 0) return;
    if (QLabel* caption = Caption()) SetShown(caption, on);
    for (int i = 0; i <= lastBox_; ++i) {
        if (QLabel* box = Box(i)) SetShown(box, on);
        if (QLabel* label = BoxLabel(i)) SetShown(label, on);
    }
}

void cCheckRadio::SetStyle(int16_t numChecks, int16_t hSpacing, double vSpacing) {
    const bool shown = Box(0) && !Box(0)->isHidden();
    // Hiding must run under the old count and showing under the new, so that widgets the new count
    // leaves out stay hidden. The new spacing moves nothing until Top or Left is called.
    Visible(false);
    lastBox_ = int16_t(numChecks - 1);
    hSpacing_ = hSpacing;
    vSpacing_ = int16_t(vSpacing);
    Visible(shown);
}

int cCheckRadio::TextCount(int ubound) const {
    // With three boxes, four texts reach the caption too, but five fill the box labels alone, so a
    // long table can't spill into the caption.
    return ubound <= lastBox_ + 1 ? ubound : lastBox_;
}

void cCheckRadio::SetText(const std::vector<QString>& lbls) {
    const int n = TextCount(int(lbls.size()) - 1);
    for (int i = 0; i <= n && i < int(labels_.size()); ++i)
        if (labels_[i]) labels_[i]->setText(lbls[i]);
}

void cCheckRadio::SetTextEx(const std::vector<std::string>& lbls, int16_t offset) {
    const int n = TextCount(int(lbls.size()) - 1);
    for (int i = 0; i <= n && i < int(labels_.size()); ++i) {
        const std::size_t entry = std::size_t(offset + i);
        if (labels_[i] && offset + i >= 0 && entry < lbls.size())
            labels_[i]->setText(QString::fromStdString(lbls[entry]));
    }
}

void cCheckRadio::Selected(int16_t value) {
    // The limit is the current box count, so SetStyle comes first; a negative value passes and
    // selects no box.
    selected_ = std::min(value, lastBox_);
    Repaint();
}

void cCheckRadio::ClickOn(int16_t index) {
    if (!enabled_) return;
    // A lone box holds 0 when ticked and -1 when not: from 0 a click stores -1 and emits 0, from
    // -1 it stores 0 and emits 1.
    if (lastBox_ <= 0) {
        Selected(int16_t(-(selected_ + 1)));
        emit Click(int16_t(selected_ + 1));
        return;
    }
    if (index == selected_) return;
    Selected(index);
    emit Click(selected_);
}

} // namespace rw
