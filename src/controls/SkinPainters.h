#pragma once
// One painter per kind of picture. Each draws in twips on a painter already scaled to them,
// into the rectangle (0, 0, size).

#include <QPainter>
#include <QSize>

namespace rw {

void PaintButtonFace(QPainter& p, QSize size, bool down);
void PaintButtonStrip(QPainter& p, QSize size);
void PaintHSliderTrack(QPainter& p, QSize size);
void PaintHSliderKnob(QPainter& p, QSize size);
void PaintVSliderTrack(QPainter& p, QSize size);
void PaintRangeTrack(QPainter& p, QSize size);
void PaintSliderKnob(QPainter& p, QSize size, int variant);
void PaintBox(QPainter& p, QSize size, int state);
void PaintKnobBody(QPainter& p, QSize size, int colour);

} // namespace rw
