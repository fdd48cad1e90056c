#include "shell/Workspace.h"

#include <algorithm>
#include <set>

#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace rw {

namespace {

// Where the workspace's origin lies in its view: positions count from it, and
// scrolling moves it.
QPoint Origin(const QMdiArea& area) {
    return {-area.horizontalScrollBar()->value(), -area.verticalScrollBar()->value()};
}

// Places each new frame when it is first shown: after the workspace's own placement,
// which may put a window larger than the view partly left of the origin. A window
// whose size is set just after it is shown (a set window takes its model's width) is
// placed again, until the events waiting when it was shown have run.
class NewWindowPlacer : public QObject {
  public:
    explicit NewWindowPlacer(QMdiArea& area) : QObject(&area), area_(area) {
        area.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_.viewport()) {
            // A frame is whole only once it is polished (it is added while it is built).
            if (event->type() == QEvent::ChildPolished)
                if (auto* frame =
                        qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                    if (!frame->isVisible()) frame->installEventFilter(this);
            return false;
        }
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (!frame) return false;
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
                if (frame) frame->removeEventFilter(this);
            });
        } else if (event->type() != QEvent::Resize || !frame->isVisible()) {
            return false;
        }
        if (!frame->isMaximized() && !frame->isMinimized()) Place(*frame);
        return false;
    }

  private:
    void Place(QMdiSubWindow& frame) {
        const QPoint origin = Origin(area_);
        QList<QRect> others;
        for (const QMdiSubWindow* other : area_.subWindowList())
            if (other != &frame && other->isVisible() && !other->isMinimized())
                others.append(other->geometry().translated(-origin));
        const int step = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
        const QScrollBar* bar = area_.verticalScrollBar();
        const QRect place =
            NewWindowRect(area_.viewport()->size(), frame.size(), frame.minimumSize(), others, step,
                          bar->isVisible() ? 0 : bar->sizeHint().width());
        // Smaller where that keeps it wholly inside, as far as its limits let it (a set
        // window then scrolls).
        if (place.size() != frame.size()) frame.resize(place.size());
        frame.move(origin + place.topLeft());
    }

    QMdiArea& area_;
};

bool FreeAt(const QRect& place, const QSize& workspace, const QList<QRect>& others) {
    if (!QRect(QPoint(0, 0), workspace).contains(place)) return false;
    return std::none_of(others.begin(), others.end(),
                        [&](const QRect& other) { return other.intersects(place); });
}

// A window there leaves the caption of every other window uncovered.
bool CaptionsClearAt(const QRect& place, const QList<QRect>& others, int caption) {
    return std::none_of(others.begin(), others.end(), [&](const QRect& other) {
        return place.intersects(QRect(other.topLeft(), QSize(other.width(), caption)));
    });
}

} // namespace

QRect NewWindowRect(const QSize& workspace, const QSize& window, const QSize& minimum,
                    const QList<QRect>& others, int step, int scrollBar) {
    const QSize fitted = window.boundedTo(workspace).expandedTo(minimum);
    if (fitted.width() <= workspace.width() && fitted.height() <= workspace.height()) {
        // A free place touches the workspace's edges or another window's right or bottom.
        std::set<int> xs{0}, ys{0};
        for (const QRect& other : others) {
            xs.insert(other.right() + 1);
            ys.insert(other.bottom() + 1);
        }
        for (const int y : ys)
            for (const int x : xs)
                if (FreeAt(QRect(QPoint(x, y), fitted), workspace, others)) return {{x, y}, fitted};
    }
    // The cascade steps by the caption's height, so that each window's caption shows
    // above the next one: first the places that keep it wholly inside, lower where its
    // limits let it; else those whose caption and icon lie in the workspace. When each of
    // them would cover a caption, the cascade starts again at the top left.
    step = std::max(1, step);
    for (int down = 0; down < workspace.height(); down += step) {
        const QSize size = fitted.boundedTo(QSize(workspace.width(), workspace.height() - down))
                               .expandedTo(minimum);
        const QRect place(QPoint(std::min(down, workspace.width() - size.width()), down), size);
        if (place.x() >= 0 && place.bottom() < workspace.height() &&
            CaptionsClearAt(place, others, step))
            return place;
    }
    const int places = std::max(1, (workspace.height() - step) / step + 1);
    const auto place = [&](int k) {
        const int down = k * step;
        const int room =
            workspace.width() - (down + fitted.height() > workspace.height() ? scrollBar : 0);
        return QPoint(std::min(down, std::max(0, room - fitted.width())), down);
    };
    for (int k = 0; k < places; ++k)
        if (CaptionsClearAt(QRect(place(k), fitted), others, step)) return {place(k), fitted};
    return {place(int(others.size() % places)), fitted};
}

QPoint WholeInsidePlace(const QSize& workspace, const QRect& window) {
    return {std::max(0, std::min(window.x(), workspace.width() - window.width())),
            std::max(0, std::min(window.y(), workspace.height() - window.height()))};
}

void KeepWholeInside(QMdiSubWindow& frame) {
    QMdiArea* area = frame.mdiArea();
    if (!area || frame.isMaximized() || frame.isMinimized()) return;
    const QPoint origin = Origin(*area);
    frame.move(origin +
               WholeInsidePlace(area->viewport()->size(), frame.geometry().translated(-origin)));
}

void KeepWindowsInSight(QMdiArea& area) {
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new NewWindowPlacer(area);
}

} // namespace rw
