#include "editor/EditForm.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/BlockRow.h"
#include "editor/ClickImage.h"
#include "editor/EditorModel.h"
#include "editor/EditorOutline.h"
#include "editor/EditorPictures.h"
#include "editor/PatchNameCodec.h"
#include "editor/PatchOwner.h"
#include "editor/TwipsPlace.h"
#include "midi/MidiTransport.h"
#include "patchdata/cPatch.h"
#include "shell/ScreenTwips.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace rw {

namespace {

// How close to each edge a press on the window itself starts a move, twips.
constexpr int MoveEdgeLeft = 22;
constexpr int MoveEdgeRight = 24;
constexpr int MoveEdgeTop = 22;
constexpr int MoveEdgeBottom = 19;

} // namespace

// Unloaded with the main window at program end, after the main window has closed the
// MIDI ports: nothing is left to let go.
EditForm::~EditForm() = default;

void EditForm::SetSource(PatchOwner& theForm, const cPatch& thePatch) {
    s_.SourcePatch = &thePatch;
    s_.SourceForm = &theForm;
    for (int i = 0; i < PatchDataSize; ++i) s_.WorkData[std::size_t(i)] = thePatch.Data(i);
    s_.SavedStatus = theForm.SaveStatus();
    s_.PatchFormat = thePatch.PatchFormat();
    // The window of the many-type rows starts over with every patch, so an offset left by
    // another model's patch never hides the current type out of the arrows' reach.
    s_.SubFxOffset = 0;
    ConfigureModel();
    for (int i = 1; i <= 15; ++i)
        fxSelLabel_[std::size_t(i)]->setStyleSheet("color: white; background: #808080;");
    ShowOnOffButtons();
    s_.CurFx = -1;
    OnOff2_Click(0);
    bool on = true;
    if (midi_) midi_->SetGTUpdateMode(on, s_.PatchFormat);
}

void EditForm::ConfigureModel() {
    const EditorModel* m = EditorModelOf(s_.PatchFormat);
    for (RKnob* k : knobs_) k->SetPType(s_.PatchFormat);
    for (VSlider* v : sliders_) v->SetPType(s_.PatchFormat);
    dblSlider1_->SetPType(s_.PatchFormat);
    dblSlider2_->SetPType(s_.PatchFormat);
    if (!m) return;
    s_.BaseAddr = m->baseAddr;
    s_.WideLabels = m->wideLabels;
    const auto blocks = BlockRow(s_.PatchFormat);
    for (std::size_t i = 0; i < onOff2_.size(); ++i) {
        const bool shown = i < blocks.size();
        onOff2_[i]->setVisible(shown);
        fxSelLabel_[i + 1]->setVisible(shown);
        fxSelLabel_[i + 1]->setText(shown ? blocks[i].caption : "");
        s_.FxOnOffPos[i] = shown && s_.PatchFormat != FormatGT5 ? blocks[i].switchPos
                           : shown && i + 1 < blocks.size()     ? int16_t(0)
                                                                : int16_t(-1);
    }
    nameEntry_->setMaxLength(m->nameLimit);
    ConfigureChain(*m);
    dblSlider1_->SetTFormat(m->sourceFormat);
    const auto fill = [](QComboBox* c, const std::vector<const char*>& items) {
        c->clear();
        for (const char* item : items) c->addItem(item);
    };
    fill(combos_[0], m->targetBlocks);
    fill(combos_[3], m->sources);
    if (!m->triggers.empty()) fill(combos_[4], m->triggers);
}

QString EditForm::PatchName() const {
    const std::u32string name = NameFromBytes(s_.WorkData, s_.PatchFormat);
    return QString::fromStdU32String(name);
}

void EditForm::SetPatchName(const QString& text) {
    NameToBytes(text.toStdU32String(), s_.WorkData, s_.PatchFormat);
    if (s_.NameBusy) return;
    s_.NameBusy = true;
    QString shown = text;
    while (shown.endsWith(' ')) shown.chop(1);
    nameEntry_->setText(shown);
    s_.NameBusy = false;
}

void EditForm::Restore_Click() {
    if (!s_.SourcePatch) return;
    bool changed = false;
    for (int i = 0; i < PatchDataSize; ++i) {
        const uint8_t b = s_.SourcePatch->Data(i);
        if (b != s_.WorkData[std::size_t(i)]) {
            s_.WorkData[std::size_t(i)] = b;
            changed = true;
        }
    }
    if (changed) s_.SourceForm->ReSendData();
    ShowOnOffButtons();
    const int16_t block = s_.CurFx;
    s_.CurFx = -1;
    OnOff2_Click(block < 0 ? 0 : block);
    BuildEffectPage(-1);
}

void EditForm::Save_Click() {
    SwitchOffPedalEdit();
    if (s_.SourceForm) {
        for (int i = 0; i < PatchDataSize; ++i) {
            const uint8_t b = s_.WorkData[std::size_t(i)];
            if (s_.SourceForm->Data(i) != b) s_.SourceForm->Data(i, b);
        }
    }
    Leave();
}

void EditForm::Cancel_Click() {
    SwitchOffPedalEdit();
    if (s_.SourceForm && s_.SourcePatch) {
        bool differs = false;
        for (int i = 0; i < PatchDataSize && !differs; ++i)
            differs = s_.SourcePatch->Data(i) != s_.WorkData[std::size_t(i)];
        if (differs) s_.SourceForm->ReSendData();
        s_.SourceForm->SaveStatus(s_.SavedStatus);
    }
    Leave();
}

void EditForm::reject() {
    // Escape or a close request from the window system: only Exit and Cancel leave the
    // editor, so no key throws the edits away.
}

void EditForm::Leave() {
    done(QDialog::Accepted);
    bool off = false;
    if (midi_) midi_->SetGTUpdateMode(off, s_.PatchFormat);
}

void EditForm::SwitchOffPedalEdit() {
    if (midi_ && midi_->GTEditMode()) GTEdit_Click();
}

void EditForm::SetBackImage(const QPixmap& picture) {
    backImage_->setPixmap(picture);
}

void EditForm::ApplyShape() {
    setMask(EditorOutline(TwipsPerPixelX(), TwipsPerPixelY()));
}

void EditForm::showEvent(QShowEvent* e) {
    // The window's own pictures are drawn, and the name box takes its font, when the
    // window is first shown: the editor is made hidden while the program starts, and
    // nothing looks at them before.
    for (const auto& [label, kind] : pictures_)
        label->setPixmap(EditorPixmap(kind, label->size(), label->devicePixelRatioF()));
    pictures_.clear();
    if (nameFont_) nameEntry_->setFont(*nameFont_);
    nameFont_.reset();
    led_->setVisible(midi_ && midi_->GTEditMode());
    ClearWheelTargets();
    CentreOnOwner();
    QDialog::showEvent(e);
}

// Every time it is shown, not only the first: a window shown again keeps no position of
// its own to the window system, and would come up at the screen's corner.
void EditForm::CentreOnOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* on = owner ? owner->screen() : screen();
    QRect box(QPoint(), size());
    box.moveCenter(owner ? owner->frameGeometry().center() : on->availableGeometry().center());
    // Wholly on the screen where it can be, its top left corner always.
    const QRect area = on->availableGeometry();
    box.moveLeft(std::max(area.left(), std::min(box.left(), area.right() + 1 - box.width())));
    box.moveTop(std::max(area.top(), std::min(box.top(), area.bottom() + 1 - box.height())));
    move(box.topLeft());
}

bool EditForm::OnMoveEdge(QPointF pixels) const {
    const double x = pixels.x() * TwipsPerPixelX(), y = pixels.y() * TwipsPerPixelY();
    const double w = width() * TwipsPerPixelX(), h = height() * TwipsPerPixelY();
    return x < MoveEdgeLeft || x >= w - MoveEdgeRight || y < MoveEdgeTop || y >= h - MoveEdgeBottom;
}

void EditForm::BeginMove() {
    if (moveStarter_) {
        moveStarter_();
        return;
    }
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    // Without a window system that moves windows, the window follows the mouse itself.
    manualMove_ = true;
    manualMoveFrom_ = QCursor::pos() - pos();
    grabMouse();
}

void EditForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && OnMoveEdge(e->position())) {
        BeginMove();
        return;
    }
    QDialog::mousePressEvent(e);
}

void EditForm::mouseMoveEvent(QMouseEvent* e) {
    if (manualMove_) move(e->globalPosition().toPoint() - manualMoveFrom_);
    QDialog::mouseMoveEvent(e);
}

void EditForm::mouseReleaseEvent(QMouseEvent* e) {
    if (manualMove_) {
        manualMove_ = false;
        releaseMouse();
    }
    QDialog::mouseReleaseEvent(e);
}

bool EditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fxSelLabel_[0] && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        BeginMove();
        return true;
    }
    if (ChainMouse(watched, event)) return true;
    if (watched == backImage_ && event->type() == QEvent::MouseMove) ClearWheelTargets();
    return QDialog::eventFilter(watched, event);
}

} // namespace rw
