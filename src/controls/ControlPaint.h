#pragma once
// Drawing shared by the controls: value labels and captions, on a painter scaled to twips.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

namespace rw {

// A value label: its background (white unless the knob blinks), a single black border,
// black centred text.
void PaintValueLabel(QPainter& p, const QRect& twips, const QString& text,
                     const QColor& back = Qt::white);

// A button caption: centred text on a transparent background.
void PaintCaption(QPainter& p, const QRect& twips, const QString& text);

// A skin picture placed at a rectangle in twips.
void PaintPicture(QPainter& p, const QRect& twips, const QPixmap& picture);

} // namespace rw
