#include "editor/TwipsPlace.h"

#include "shell/ScreenTwips.h"

#include <QVariant>

namespace rw {

namespace {

constexpr char TwipsProperty[] = "twipsRect";
constexpr char TagProperty[] = "Tag";

void Apply(QWidget* w, const QRect& t) {
    w->setProperty(TwipsProperty, t);
    w->setGeometry(TwipsToPixelsX(t.left()), TwipsToPixelsY(t.top()),
                   std::max(1, TwipsToPixelsX(t.width())), std::max(1, TwipsToPixelsY(t.height())));
}

} // namespace

QRect TwipsRectOf(const QWidget* w) {
    const QVariant v = w->property(TwipsProperty);
    if (v.isValid()) return v.toRect();
    return {w->x() * TwipsPerPixelX(), w->y() * TwipsPerPixelY(), w->width() * TwipsPerPixelX(),
            w->height() * TwipsPerPixelY()};
}

void SetTwipsRect(QWidget* w, int left, int top, int width, int height) {
    Apply(w, QRect(left, top, width, height));
}

void SetTwipsLeft(QWidget* w, int left) {
    QRect t = TwipsRectOf(w);
    t.moveLeft(left);
    Apply(w, t);
}

void SetTwipsTop(QWidget* w, int top) {
    QRect t = TwipsRectOf(w);
    t.moveTop(top);
    Apply(w, t);
}

void SetTwipsWidth(QWidget* w, int width) {
    QRect t = TwipsRectOf(w);
    t.setWidth(width);
    Apply(w, t);
}

void SetTwipsHeight(QWidget* w, int height) {
    QRect t = TwipsRectOf(w);
    t.setHeight(height);
    Apply(w, t);
}

void SetTag(QWidget* w, int position) {
    w->setProperty(TagProperty, QString::number(position));
}

QString TagOf(const QWidget* w) {
    return w->property(TagProperty).toString();
}

} // namespace rw
