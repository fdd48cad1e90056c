#include "editor/TwipsPlace.h"

#include "shell/ScreenTwips.h"

#include <QHash>
#include <QVariant>

namespace rw {

namespace {

constexpr char TagProperty[] = "Tag";

// The twips rectangle of every placed control, until the control is destroyed. A table
// rather than a dynamic property: setting one looks the name up among all the class's
// properties and sends an event, for each of the editor's some 300 controls as the
// program starts. Never destroyed itself, so controls that outlive the statics still
// find it.
QHash<const QWidget*, QRect>& Places() {
    static auto* places = new QHash<const QWidget*, QRect>;
    return *places;
}

void Apply(QWidget* w, const QRect& t) {
    QHash<const QWidget*, QRect>& places = Places();
    const auto found = places.find(w);
    if (found != places.end()) {
        *found = t;
    } else {
        places.insert(w, t);
        QObject::connect(w, &QObject::destroyed, [w] { Places().remove(w); });
    }
    w->setGeometry(TwipsToPixelsX(t.left()), TwipsToPixelsY(t.top()),
                   std::max(1, TwipsToPixelsX(t.width())), std::max(1, TwipsToPixelsY(t.height())));
}

} // namespace

QRect TwipsRectOf(const QWidget* w) {
    if (const auto found = Places().constFind(w); found != Places().constEnd()) return *found;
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

void SetTag(QWidget* w, int position) {
    w->setProperty(TagProperty, QString::number(position));
}

QString TagOf(const QWidget* w) {
    return w->property(TagProperty).toString();
}

} // namespace rw
