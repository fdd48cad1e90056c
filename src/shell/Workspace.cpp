#include "shell/Workspace.h"

#include <algorithm>

#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace rw {

namespace {

// Places each new frame once, when it is first shown.
class NewWindowPlacer : public QObject {
  public:
    explicit NewWindowPlacer(QMdiArea& area) : QObject(&area), area_(area) {
        area.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_.viewport()) {
            if (event->type() == QEvent::ChildAdded)
                if (auto* frame =
                        qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                    frame->installEventFilter(this);
            return false;
        }
        if (event->type() != QEvent::Show) return false;
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (!frame) return false;
        frame->removeEventFilter(this);
        if (frame->isMaximized() || frame->isMinimized()) return false;
        int others = 0;
        for (const QMdiSubWindow* other : area_.subWindowList())
            if (other != frame && other->isVisible()) ++others;
        const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        frame->move(NewWindowPlace(area_.viewport()->size(), frame->geometry(), others, step));
        return false;
    }

  private:
    QMdiArea& area_;
};

} // namespace

QPoint NewWindowPlace(const QSize& view, const QRect& proposed, int others, int step) {
    if (QRect(QPoint(0, 0), view).contains(proposed)) return proposed.topLeft();
    step = std::max(1, step);
    const int cycle = std::clamp(view.height() / 3 / step, 1, 10);
    const int k = others % cycle;
    return {k * step, k * step};
}

void KeepWindowsInSight(QMdiArea& area) {
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new NewWindowPlacer(area);
}

} // namespace rw
