/*
 * Works out cascade positions and applies them. CascadeWindows gathers the windows from back to
 * front at the sizes they ask for, and CascadePlaces turns those sizes into places without
 * touching a widget. Each window is then stretched from its place within its limits.
 */
#include "shell/WindowCascade.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

namespace rw {

QList<QPoint> CascadePlaces(const QSize& workspace, const QList<QSize>& windows, int step,
                            int scrollBar) {
    step = std::max(1, step);
    // Captions that fit one below the other: height 300 and step 25 give 275 / 25 + 1 = 12, so the
    // thirteenth window starts at the top again.
    const int rows = std::max(1, (workspace.height() - step) / step + 1);
    int room = workspace.width();
    // A pass of its own, since one window too tall narrows the room for all.
    for (qsizetype k = 0; k < windows.size(); ++k)
        if (int(k % rows) * step + windows[k].height() > workspace.height()) {
            room -= scrollBar;
            break;
        }
    QList<QPoint> places;
    for (qsizetype k = 0; k < windows.size(); ++k) {
        const int down = int(k % rows) * step;
        // With room 600, a window 560 wide at down 50 goes to x 40, its right end at the edge; one
        // wider than the room goes to 0.
        places.append({std::min(down, std::max(0, room - windows[k].width())), down});
    }
    return places;
}

void CascadeWindows(QMdiArea& area) {
    QList<QMdiSubWindow*> children;
    QList<QSize> sizes;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder)) {
        if (child->isHidden() || child->isMinimized()) continue;
        if (child->isMaximized()) child->showNormal();
        child->resize(child->sizeHint());
        children.append(child);
        sizes.append(child->size());
    }
    if (children.isEmpty()) return;
    const int step =
        children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children[0]);
    // The room the workspace has without its scroll bars.
    const QSize workspace = area.contentsRect().size();
    const QList<QPoint> places =
        CascadePlaces(workspace, sizes, step, area.verticalScrollBar()->sizeHint().width());
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Down to the workspace's bottom and, where it may grow, across to its right edge.
        QMdiSubWindow* child = children[i];
        const QSize room(workspace.width() - places[i].x(), workspace.height() - places[i].y());
        child->setGeometry(QRect(
            places[i], room.expandedTo(child->minimumSize()).boundedTo(child->maximumSize())));
    }
}

} // namespace rw
