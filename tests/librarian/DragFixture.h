#pragma once
// The fixture of the drag and drop tests on the offscreen platform, where the platform's
// drag can't run its loop: the drag starts from real mouse events, the target's enter,
// move and drop handlers get constructed drag events carrying the source's own lazy data,
// and the source completes with the effect the target reported.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>

#include "WindowFixture.h"
#include "librarian/SyxForm.h"

namespace rw {

inline constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

class SyxFormDragTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        previousRunner = SyxForm::SetDragRunner([this](SyxForm&, QMimeData* data) {
            std::unique_ptr<QMimeData> owned(data);
            if (onTheWay) onTheWay(data);
            if (onto) Deliver(onto, at, data, over, atDrop);
            if (afterDrop) afterDrop();
        });
    }
    void TearDown() override {
        SyxForm::SetDragRunner(previousRunner);
        SyxFormTest::TearDown();
    }

    // Enter, one move and the drop at point on widget; the drop's answer is kept.
    void Deliver(QWidget* widget, QPoint point, const QMimeData* data,
                 Qt::KeyboardModifiers whileOver, Qt::KeyboardModifiers whenDropped) {
        QDragEnterEvent enter(point, kOffered, data, Qt::LeftButton, whileOver);
        QApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(point, kOffered, data, Qt::LeftButton, whileOver);
        QApplication::sendEvent(widget, &move);
        if (onDragOver) onDragOver();
        QDropEvent drop(QPointF(point), kOffered, data, Qt::NoButton, whenDropped);
        QApplication::sendEvent(widget, &drop);
        dropAction = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    // A press with the modifiers on a source cell and a move with the button held, by
    // the platform's drag distance: the drag runs from there to the planned target.
    void Drag(SyxForm* source, int screenRow, int col, QWidget* target, QPoint point,
              Qt::KeyboardModifiers held, std::optional<Qt::KeyboardModifiers> dropped = {}) {
        const QPoint p = source->CellCentre(screenRow, col);
        DragTo(source, p, p + QPoint(QApplication::startDragDistance(), 0), target, point, held,
               held, dropped.value_or(held));
    }
    // The same from a press at from, with one motion to moved; the keys held at the
    // press, while the patch is dragged, and at the drop.
    void DragTo(SyxForm* source, QPoint from, QPoint moved, QWidget* target, QPoint point,
                Qt::KeyboardModifiers pressed, Qt::KeyboardModifiers held,
                Qt::KeyboardModifiers dropped) {
        onto = target;
        at = point;
        over = held;
        atDrop = dropped;
        QTest::mousePress(source, Qt::LeftButton, pressed, from);
        MoveWithButton(source, moved, held);
        QTest::mouseRelease(source, Qt::LeftButton, held, moved);
    }
    static void MoveWithButton(QWidget* w, QPoint to, Qt::KeyboardModifiers held) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, held);
        QApplication::sendEvent(w, &move);
    }

    static uint8_t NameByte(SyxForm* form, int row, int col) {
        const int k = form->Set().SlotIndex(row, col);
        return k ? form->OnePatch(k)->Data(PatchNameField(form->PatchFormat()).start) : 0;
    }
    bool NoticeShown(SyxForm* form, int model) const {
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == QString("Patch imported from GT-%1").arg(model)) return l->isVisible();
        return false;
    }

    DragRunner previousRunner;
    QWidget* onto = nullptr;
    QPoint at;
    Qt::KeyboardModifiers over, atDrop;
    std::function<void()> onDragOver;
    std::function<void(const QMimeData*)> onTheWay; // before the target sees the drag
    std::function<void()> afterDrop;                // before the source completes the drag
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

} // namespace rw
