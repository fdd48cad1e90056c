// The editor window on the screen: its outline and background picture, what is drawn
// when it is first shown, where it comes up, and moving it by a press near its edges
// where it has no title bar to drag.

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "editor/EditForm.h"
#include "editor/EditorOutline.h"
#include "editor/EditorPictures.h"
#include "midi/MidiTransport.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

// How close to each edge a press on the window itself starts a move, twips.
constexpr int MoveEdgeLeft = 22;
constexpr int MoveEdgeRight = 24;
constexpr int MoveEdgeTop = 22;
constexpr int MoveEdgeBottom = 19;

} // namespace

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
