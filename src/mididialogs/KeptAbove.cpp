#include "mididialogs/KeptAbove.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace rw {

namespace {

// Watches every window of the program as it is shown. A modal one takes the kept
// dialogs' place above the others, before it is mapped, whenever one of them is shown;
// a window shown again later without them goes back to its own stacking.
class ModalsAbove : public QObject {
  public:
    void Keep(QWidget* dialog) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        kept_.emplace_back(dialog);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal() && !IsKept(w)) Place(w);
        }
        return false;
    }

  private:
    bool IsKept(const QWidget* w) const {
        for (const QPointer<QWidget>& k : kept_)
            if (k == w) return true;
        return false;
    }
    bool AnyKeptShown() {
        std::erase_if(kept_, [](const QPointer<QWidget>& k) { return k.isNull(); });
        for (const QPointer<QWidget>& k : kept_)
            if (k->isVisible()) return true;
        return false;
    }
    void Place(QWidget* modal) {
        QWindow* window = modal->windowHandle();
        if (!window) return;
        // Its own flags keep what the window asked for itself.
        const bool above =
            AnyKeptShown() || modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        window->setFlag(Qt::WindowStaysOnTopHint, above);
    }

    std::vector<QPointer<QWidget>> kept_;
};

ModalsAbove& Watcher() {
    static ModalsAbove* watcher = [] {
        auto* w = new ModalsAbove;
        w->setParent(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    return *watcher;
}

} // namespace

void KeepAbove(QWidget* dialog) {
    Watcher().Keep(dialog);
}

} // namespace rw
