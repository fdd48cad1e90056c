/*
 * Turns wheel angles into whole notches. One event filter sits on the window and its child
 * widgets, so their turns share one remainder and reach one callback.
 */
#include "shell/WheelNotches.h"

#include <QChildEvent>
#include <QWheelEvent>
#include <QWidget>

namespace rw {

int WheelNotches::Add(int delta) {
    // Three turns of 50 give 0, 0 and 1, with 30 kept. The remainder has the total's sign, so
    // turning back by 50 then leaves -20.
    const int total = rest_ + delta;
    rest_ = total % 120;
    return total / 120;
}

namespace {

class WheelRouter : public QObject {
  public:
    WheelRouter(QWidget& window, std::function<void(int)> notches)
        : QObject(&window), notches_(std::move(notches)) {
        Watch(&window);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            // A dialog or menu owned by the window keeps its own wheel.
            if (child && !child->isWindow()) Watch(child);
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int n = count_.Add(wheel->angleDelta().y());
        if (n != 0) notches_(n);
        // Taken even when no notch is complete, or the child would scroll by itself.
        wheel->accept();
        return true;
    }

  private:
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) Watch(child);
    }

    std::function<void(int)> notches_;
    WheelNotches count_;
};

} // namespace

void RouteWheel(QWidget& window, std::function<void(int notches)> notches) {
    // The window owns the router as its child object and deletes it.
    new WheelRouter(window, std::move(notches));
}

} // namespace rw
