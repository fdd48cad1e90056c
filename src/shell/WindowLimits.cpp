/*
 * Keeps a minimum and maximum size in force on an MDI frame. HoldWindowLimits finds or creates the
 * LimitsHolder child of the frame and hands it the limits; the holder stores them, sets them on
 * the frame and does so again from its event filter. HeldWindowLimits reads that stored copy back.
 */
#include "shell/WindowLimits.h"

#include <algorithm>

#include <QEvent>
#include <QMdiSubWindow>

#include "shell/ScreenTwips.h"

namespace rw {

namespace {

int Grown(int size, int by) {
    // QWIDGETSIZE_MAX means no limit and must stay exactly that value. A smaller maximum grows by
    // the border: 800 with 8 gives 808.
    return size >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::min(QWIDGETSIZE_MAX, size + by);
}

// Lives on the frame; applies the limits again whenever the frame's border changes.
class LimitsHolder : public QObject {
  public:
    explicit LimitsHolder(QMdiSubWindow& frame) : QObject(&frame), frame_(frame) {
        setObjectName("WindowLimitsHolder");
        frame.installEventFilter(this);
    }

    void Set(const WindowLimits& limits) {
        limits_ = limits;
        Apply();
    }
    const WindowLimits& Limits() const { return limits_; }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ContentsRectChange:
        case QEvent::StyleChange:
        case QEvent::WindowStateChange:
        case QEvent::Show:
            Apply();
            break;
        default:
            break;
        }
        // False lets the frame go on to handle the event itself.
        return false;
    }

  private:
    void Apply() {
        // A minimised frame is the workspace's to size; it gives the minimum back itself.
        if (frame_.isMinimized() || frame_.isShaded()) return;
        // With includeFrame the limits already count the border, so nothing is added. Otherwise
        // margins of 4 left and 4 right turn a minimum width of 200 into 208.
        const QMargins m = limits_.includeFrame ? QMargins() : frame_.contentsMargins();
        const int dw = m.left() + m.right(), dh = m.top() + m.bottom();
        frame_.setMinimumSize(limits_.minimum.width() + dw, limits_.minimum.height() + dh);
        frame_.setMaximumSize(Grown(limits_.maximum.width(), dw),
                              Grown(limits_.maximum.height(), dh));
        if (QWidget* window = frame_.widget(); window && !limits_.includeFrame) {
            window->setMinimumSize(limits_.minimum);
            window->setMaximumSize(limits_.maximum);
        }
    }

    QMdiSubWindow& frame_;
    WindowLimits limits_;
};

LimitsHolder* HolderOf(const QMdiSubWindow& frame) {
    // LimitsHolder has no Q_OBJECT, so the type alone would match other QObject children; the name
    // set in the constructor picks out the holder.
    return frame.findChild<LimitsHolder*>("WindowLimitsHolder", Qt::FindDirectChildrenOnly);
}

} // namespace

WindowLimits MinimumTwips(int width, int height) {
    WindowLimits limits;
    limits.minimum = QSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
    limits.includeFrame = true;
    return limits;
}

void HoldWindowLimits(QMdiSubWindow& frame, const WindowLimits& window) {
    LimitsHolder* holder = HolderOf(frame);
    if (!holder) holder = new LimitsHolder(frame);
    holder->Set(window);
}

WindowLimits HeldWindowLimits(const QMdiSubWindow& frame) {
    const LimitsHolder* holder = HolderOf(frame);
    return holder ? holder->Limits() : WindowLimits{};
}

} // namespace rw
