#pragma once
// Helpers for driving the controls with real mouse events on the offscreen platform.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <memory>

namespace rw::test {

// Pixels of a point given in twips, at the offscreen platform's 15 twips per pixel.
inline QPoint Px(int x, int y) {
    return {x / 15, y / 15};
}

// A shown host window for controls.
inline std::unique_ptr<QWidget> Host() {
    auto host = std::make_unique<QWidget>();
    host->resize(800, 600);
    host->show();
    return host;
}

struct Mouse {
    enum Kind { Press, Move, Release } kind;
    Qt::MouseButton button;
    int x, y; // twips
};

inline void Send(QWidget* w, const Mouse& m) {
    const QPoint at = Px(m.x, m.y);
    if (m.kind == Mouse::Press) {
        QTest::mousePress(w, m.button, {}, at);
    } else if (m.kind == Mouse::Release) {
        QTest::mouseRelease(w, m.button, {}, at);
    } else if (m.button != Qt::NoButton) {
        QTest::mouseMove(w, at);
    } else {
        // QTest turns a move without buttons into a cursor move; send the event itself.
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
}

} // namespace rw::test
