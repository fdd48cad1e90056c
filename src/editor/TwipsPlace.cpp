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
    Apply(w, TwipsRectOf(w).translated(left - TwipsRectOf(w).left(), 0));
}

void SetTwipsTop(QWidget* w, int top) {
    Apply(w, TwipsRectOf(w).translated(0, top - TwipsRectOf(w).top()));
}

void SetTwipsWidth(QWidget* w, int width) {
    const QRect t = TwipsRectOf(w);
    Apply(w, QRect(t.topLeft(), QSize(width, t.height())));
}

void SetTwipsHeight(QWidget* w, int height) {
    const QRect t = TwipsRectOf(w);
    Apply(w, QRect(t.topLeft(), QSize(t.width(), height)));
}

void SetTag(QWidget* w, int position) {
    w->setProperty(TagProperty, QString::number(position));
}

QString TagOf(const QWidget* w) {
    return w->property(TagProperty).toString();
}

} // namespace rw
