// The master page's effect chain: a box per chain slot with the block's short name,
// coloured by the block's on state, and the reordering of the chain by dragging one box
// onto another. The drag is the window's own (mouse events of the pressed box and a
// painted outline), so no nested event loop runs while the user drags.

#include "controls/WinColour.h"
#include "editor/ChainOrder.h"
#include "editor/EditForm.h"
#include "editor/EditorModel.h"
#include "editor/RuleLine.h"
#include "editor/TwipsPlace.h"
#include "midi/MidiTransport.h"
#include "patchdata/ModelData.h"
#include "patchdata/ParamAddress.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace rw {

namespace {

constexpr int32_t OnColour = 0x8080FF;
constexpr int32_t OffColour = 0xC0C0C0;
constexpr int32_t HoverColour = 0xCC00;

// Twips places of the chain row inside the master frame.
constexpr int BoxLeft = 390;
constexpr int BoxPitch = 460;
constexpr int BoxWidth = 345;
constexpr int BoxTop = 540;
constexpr int BoxHeight = 300;
constexpr int LineY = BoxTop + BoxHeight / 2;

int ShortNameTable(int model) {
    return model == FormatGT3   ? FxShortNamesGT3
           : model == FormatGT5 ? FxShortNamesGT5
                                : FxShortNamesGT6;
}

// A box's ground goes in its palette: a style sheet set on the box would give it the
// style sheet's font in place of the editor's once it is polished again.
void SetBoxColour(QLabel* box, int32_t back) {
    QPalette p = box->palette();
    p.setColor(QPalette::Window, FromWinColour(back));
    box->setPalette(p);
}

} // namespace

void EditForm::CreateChain() {
    auto label = [this](const QString& name, QRect twips) {
        auto* l = new QLabel(masterFrame_);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        SetTwipsRect(l, twips.x(), twips.y(), twips.width(), twips.height());
        return l;
    };
    fxLine_ = new RuleLine(masterFrame_);
    fxLine_->setObjectName("FxLine");
    label("FxI", {60, BoxTop, 300, BoxHeight})->setText("In");
    fxOut_ = label("FxO", {0, BoxTop, 300, BoxHeight});
    fxOut_->setText("Out");
    for (int i = 0; i < int(fxBoxes_.size()); ++i) {
        const int left = BoxLeft + BoxPitch * i;
        QLabel* box = label(QString("FxBox%1").arg(i), {left, BoxTop, BoxWidth, BoxHeight});
        box->setFrameShape(QFrame::Box); // drawn in the text's colour
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(p);
        box->installEventFilter(this);
        fxBoxes_[std::size_t(i)] = box;
        // Names stand above and below the row in turn, so that long ones do not meet.
        const int top = i % 2 == 0 ? BoxTop - 270 : BoxTop + BoxHeight + 30;
        fxMasters_[std::size_t(i)] =
            label(QString("FxMaster%1").arg(i), {left + BoxWidth / 2 - 420, top, 840, 240});
    }
    dragOutline_ = new QLabel(masterFrame_);
    dragOutline_->setObjectName("FxDragOutline");
    dragOutline_->setStyleSheet("background: transparent; border: 2px dotted black;");
    dragOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTwipsRect(dragOutline_, 0, 0, BoxWidth, BoxHeight);
    dragOutline_->hide();
}

void EditForm::ConfigureChain(const EditorModel& m) {
    for (int i = 0; i < int(fxBoxes_.size()); ++i) {
        fxBoxes_[std::size_t(i)]->setVisible(i < m.chainBoxes);
        fxMasters_[std::size_t(i)]->setVisible(i < m.chainBoxes);
    }
    fxLine_->SetLine(BoxLeft - 60, LineY, m.chainLineRight, LineY);
    SetTwipsRect(fxOut_, m.outLeft, BoxTop, 300, BoxHeight);
}

bool EditForm::ChainBlockOn(uint8_t id) const {
    if (s_.PatchFormat == FormatGT5) return GT5BlockOn(s_.WorkData, id);
    const int p = id < s_.FxOnOffPos.size() ? s_.FxOnOffPos[id] : -1;
    return p == -1 || s_.WorkData[std::size_t(p)] != 0;
}

QString EditForm::FxShortName(uint8_t id) const {
    const int entry = FxShortNameEntry(id, s_.WorkData, s_.PatchFormat);
    return QString::fromStdString(
        ModelData().Entry(ShortNameTable(s_.PatchFormat), entry).value_or(std::string()));
}

void EditForm::PaintChainBox(int i) {
    const ChainSlots c = ChainOf(s_.PatchFormat);
    if (i < 0 || i >= c.count) return;
    const bool on = ChainBlockOn(s_.WorkData[std::size_t(c.first + i)]);
    QLabel* box = fxBoxes_[std::size_t(i)];
    box->setText(on ? "on" : "off");
    SetBoxColour(box, on ? OnColour : OffColour);
}

void EditForm::ShowChain() {
    const ChainSlots c = ChainOf(s_.PatchFormat);
    for (int i = 0; i < c.count && i < int(fxBoxes_.size()); ++i) {
        fxMasters_[std::size_t(i)]->setText(FxShortName(s_.WorkData[std::size_t(c.first + i)]));
        PaintChainBox(i);
    }
    // Filling the box is no edit: its change handler must neither store nor send.
    const bool wasUpdating = s_.Updating;
    s_.Updating = true;
    {
        const QSignalBlocker hold(nameEntry_);
        QString name = PatchName();
        while (name.endsWith(' ')) name.chop(1);
        nameEntry_->setText(name);
    }
    s_.Updating = wasUpdating;
    masterFrame_->show();
}

void EditForm::FxBox_DragOver(int16_t index, int16_t state) {
    if (index < 0 || index >= int16_t(fxBoxes_.size())) return;
    if (state == 0)
        SetBoxColour(fxBoxes_[std::size_t(index)], HoverColour);
    else if (state == 1)
        PaintChainBox(index);
}

void EditForm::FxBox_DragDrop(int16_t index, int16_t source) {
    const ChainSlots c = ChainOf(s_.PatchFormat);
    if (MoveChainSlot(s_.WorkData, s_.PatchFormat, source, index) && midi_)
        midi_->QueueDT1(uint32_t(ParamAddress(int16_t(c.first), s_.BaseAddr, s_.PatchFormat)),
                        s_.WorkData, c.first, c.Last(), s_.PatchFormat);
    ShowChain();
}

void EditForm::Form_DragDrop() {
    ShowChain();
}

int16_t EditForm::ChainBoxAt(QPoint framePoint) const {
    for (int i = 0; i < int(fxBoxes_.size()); ++i) {
        const QLabel* b = fxBoxes_[std::size_t(i)];
        if (b->isVisible() && b->geometry().contains(framePoint)) return int16_t(i);
    }
    return -1;
}

bool EditForm::ChainMouse(QObject* watched, QEvent* event) {
    const auto t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return false;
    auto* box = qobject_cast<QLabel*>(watched);
    if (!box || box->parent() != masterFrame_ || !box->objectName().startsWith("FxBox"))
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint at = masterFrame_->mapFromGlobal(me->globalPosition().toPoint());
    if (t == QEvent::MouseButtonPress) {
        if (me->button() != Qt::LeftButton) return false;
        dragFrom_ = ChainBoxAt(at);
        dragOver_ = -1;
        dragGrab_ = at - box->pos();
    }
    if (dragFrom_ < 0) return false;
    if (t != QEvent::MouseButtonRelease) {
        // The pressed box keeps the mouse for the whole drag, so its moves tell where
        // the drag is.
        dragOutline_->move(at - dragGrab_);
        dragOutline_->show();
        dragOutline_->raise();
        const int16_t over = ChainBoxAt(at);
        if (over != dragOver_) {
            FxBox_DragOver(dragOver_, 1);
            FxBox_DragOver(over, 0);
            dragOver_ = over;
        }
        return true;
    }
    const int16_t from = dragFrom_;
    const int16_t onto = ChainBoxAt(at);
    dragFrom_ = dragOver_ = -1;
    dragOutline_->hide();
    if (onto >= 0)
        FxBox_DragDrop(onto, from);
    else
        Form_DragDrop();
    return true;
}

} // namespace rw
