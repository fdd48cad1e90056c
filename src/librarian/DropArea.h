#pragma once
// A part of a librarian window that takes dragged patches without being the grid: the
// two auto-scroll strips along the grid's edges (transparent) and the bin of the
// details panel. What a drag over it and a drop on it do is the window's business.

#include <functional>

#include <QWidget>

class QDragMoveEvent;
class QDropEvent;

namespace rw {

// The pointer's movement as the drag reports give it.
enum DragState { DragEntering = 0, DragLeaving = 1, DragMovingOver = 2 };

class DropArea : public QWidget {
    Q_OBJECT
  public:
    // bin: draws the bin's picture; otherwise the area draws nothing.
    DropArea(bool bin, QWidget* parent);

    // The move event is null when the pointer leaves.
    std::function<void(QDragMoveEvent*, DragState)> OnDragOver;
    std::function<void(QDropEvent*)> OnDrop;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool bin_;
};

} // namespace rw
