/*
 * Builds every label and button once, from positions in twips, and afterwards changes only texts
 * and visibility. The model and the patch are set apart: SetModel changes captions and may hide
 * the second line, while ShowDetails and ClearDetails fill or empty the boxes and leave the
 * captions alone. Clicks go out as signals for the owner to act on. The read-back methods ask the
 * labels themselves, as no other copy of the data is kept.
 */
#include "librarian/DetailsPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "controls/FitText.h"
#include "librarian/DropArea.h"
#include "librarian/SideButton.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

// Starting captions from top to bottom. SetModel replaces those at 0, 1 and 6; the rest stand for
// every model.
constexpr const char* kBlockNames[DetailLines] = {"SFX", "CS/LM", "Wah",   "OD/DS",  "Preamp",
                                                  "EQ",  "MOD",   "Delay", "Chorus", "Reverb"};

QLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& text,
                  const QString& style, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setTextFormat(Qt::PlainText); // "&" shows as typed
    label->setAlignment(align);
    label->setStyleSheet(style);
    return label;
}

} // namespace

DetailsPanel::DetailsPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setStyleSheet("DetailsPanel { background: #202020; }");
    const QString text = "color: #d0d0ff;";

    appImage_ = MakeLabel(this, 120, 180, 2880, 645, "Rigwright",
                          "color: #e0e0ff; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                          "stop:0 #505068, stop:1 #2a2a38); border: 1px solid #707088; "
                          "font: bold 16pt;",
                          Qt::AlignCenter);
    oriPatchNum_ = MakeLabel(this, 120, 1035, 2910, 240, "",
                             "color: white; font-family: 'Courier New', monospace; "
                             "font-size: 8pt;",
                             Qt::AlignLeft | Qt::AlignVCenter);
    // Lies over the right end of the number's label (2790 to 3000 within 120 to 3030), so it must
    // be made after that label to be stacked on top.
    saveFlag_ = MakeLabel(this, 2790, 1050, 210, 210, "",
                          "background: #e04040; border: 1px solid #ffd0d0; border-radius: 3px;",
                          Qt::AlignCenter);
    saveFlag_->setToolTip("Unsaved changes: click to save");
    saveFlag_->hide();
    // A QLabel has no click signal, so eventFilter watches its mouse events.
    saveFlag_->installEventFilter(this);
    // Lines are 330 twips apart, and a name sits 30 below the top of its box: for k = 9 the box is
    // at 4500 and the name at 4530.
    for (int k = 0; k < DetailLines; ++k) {
        // Right-aligned at the design's right edge, with room to the left for a wider font.
        label1_[std::size_t(k)] = MakeLabel(this, 0, 1560 + 330 * k, 735, 255, kBlockNames[k], text,
                                            Qt::AlignRight | Qt::AlignVCenter);
        detailLabel_[std::size_t(k)] =
            MakeLabel(this, 795, 1530 + 330 * k, 1065, 255, "",
                      "color: white; border: 1px solid #c0c0c0;", Qt::AlignCenter);
    }
    label5_ = MakeLabel(this, 1965, 4470, 1080, 375, "-", "color: #e0e0ff; font: bold 13pt;",
                        Qt::AlignCenter);

    // In the order of the Button enum, since the place here is the index ButtonClicked sends. The
    // height on screen is separate: Info is index 3 but topmost, at 1530.
    const std::array<std::pair<const char*, int>, 4> places = {
        {{"Globals", 1950}, {"Harmonist", 2370}, {"Auto-Riff", 2820}, {"Info", 1530}}};
    for (int k = 0; k < 4; ++k) {
        auto* b = new SideButton(places[std::size_t(k)].first, this);
        b->setGeometry(TwipsRect(2190, places[std::size_t(k)].second, 735, 315));
        connect(b, &SideButton::Clicked, this, [this, k] { emit ButtonClicked(k); });
        buttons_[std::size_t(k)] = b;
    }
    buttons_[Harmonist]->hide();
    buttons_[AutoRiff]->hide();
    bin_ = new DropArea(true, this);
    bin_->setGeometry(TwipsRect(2550, 3720, 480, 480));
}

void DetailsPanel::SetModel(int model) {
    const ModelCaptions c = CaptionsFor(model);
    // A model without a caption changes nothing, so the panel keeps the captions it had.
    if (c.model.empty()) return;
    label5_->setText(QString::fromStdString(c.model));
    label1_[0]->setText(QString::fromStdString(c.block0));
    label1_[1]->setText(QString::fromStdString(c.block1));
    // A model without a block for the second line (the GT-6) shows no box there that
    // nothing names.
    const bool second = !c.block1.empty();
    label1_[1]->setVisible(second);
    detailLabel_[1]->setVisible(second);
    label1_[6]->setText(QString::fromStdString(c.block6));
}

void DetailsPanel::ShowDetails(const QString& patchNumberAndName, const PatchDetails& details) {
    oriPatchNum_->setText(patchNumberAndName);
    for (int k = 0; k < DetailLines; ++k)
        SetFittingText(detailLabel_[std::size_t(k)],
                       QString::fromStdString(details.lines[std::size_t(k)]));
    // -1 stands for no user item. One scale is enough: -1 and 3 show the button, -1 and -1 hide
    // it.
    buttons_[Harmonist]->setVisible(details.userScale1 != -1 || details.userScale2 != -1);
    buttons_[AutoRiff]->setVisible(details.userPhrase != -1);
}

void DetailsPanel::ClearDetails() {
    for (QLabel* l : detailLabel_) l->clear();
    oriPatchNum_->clear();
    buttons_[Harmonist]->hide();
    buttons_[AutoRiff]->hide();
}

void DetailsPanel::SetSaveFlag(bool shown) {
    saveFlag_->setVisible(shown);
}

bool DetailsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts, and it goes no further. The marker stays shown until
    // SetSaveFlag hides it.
    if (watched == saveFlag_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit SaveFlagClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QString DetailsPanel::OriPatchNum() const {
    return oriPatchNum_->text();
}
// at() throws std::out_of_range for a k outside the lines; a negative k becomes a huge index in
// the cast.
QString DetailsPanel::DetailLine(int k) const {
    return detailLabel_.at(std::size_t(k))->text();
}
QString DetailsPanel::ModelCaption() const {
    return label5_->text();
}
QString DetailsPanel::BlockName(int k) const {
    return label1_.at(std::size_t(k))->text();
}
// isHidden tells what was set on the label itself, where isVisible would also be false while the
// panel's window is not shown.
bool DetailsPanel::NameShown(int k) const {
    return !label1_.at(std::size_t(k))->isHidden();
}
bool DetailsPanel::LineShown(int k) const {
    return !detailLabel_.at(std::size_t(k))->isHidden();
}
bool DetailsPanel::SaveFlagShown() const {
    return !saveFlag_->isHidden();
}

} // namespace rw
