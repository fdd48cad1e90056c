/*
 * Paints the menu pictures in code, so no image files are needed. Small shape functions draw the
 * recurring parts, a table maps an icon number to a routine that combines them, and the public
 * functions run one routine on a fresh grey pixmap. Only the table is kept between calls; every
 * picture is painted anew and belongs to the caller. Coordinates are fixed pixels on a grid of
 * about 16 by 16 and do not scale with the size. Pixmaps need a running GUI application, so none
 * of this may be called before one exists.
 */
#include "shell/MenuIcons.h"

#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>

namespace rw::MenuIcons {

namespace {

// The ground colour of every picture. A shape filled with it looks like a gap, as in the lower
// part of picture 2.
const QColor Grey(0xC0, 0xC0, 0xC0);
const QColor Ink(0x20, 0x20, 0x20);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Manila(0xF0, 0xD0, 0x60);
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xD0, 0x10, 0x10);

using Artwork = std::function<void(QPainter&)>;

// The fill is needed because a new pixmap's contents are undefined. Each routine gets its own
// painter, so pens, brushes and hints do not carry over from one picture to the next.
QPixmap Drawn(int size, const Artwork& art) {
    QPixmap picture(size, size);
    picture.fill(Grey);
    QPainter p(&picture);
    art(p);
    return picture;
}

// The frame is drawn before smoothing is switched on, which keeps its edges sharp. The hint stays
// on afterwards, so the tick must remain the last thing drawn.
void Box(QPainter& p, bool ticked) {
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Paper);
    p.drawRect(2, 2, 11, 11);
    if (!ticked) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Navy, 2));
    p.drawPolyline(QPolygonF({{4.5, 7.5}, {6.5, 10}, {11, 4.5}}));
}

// QRect's right() is left plus width minus 1. For a rectangle at 3, 1 of 10 by 14 it is 12, so the
// cut corner runs from (9, 1) to (12, 4).
void Page(QPainter& p, QRect r) {
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawPolygon(QPolygon({r.topLeft(),
                            {r.right() - 3, r.top()},
                            {r.right(), r.top() + 3},
                            r.bottomRight(),
                            r.bottomLeft()}));
}

// The darker back goes first and the front is laid over it. An open folder's front leans out to x
// 15, past the back's edge at 13; a closed one's front ends level with the back.
void Folder(QPainter& p, bool open) {
    p.setPen(Ink);
    p.setBrush(Manila.darker(115));
    p.drawPolygon(QPolygon({{1, 4}, {5, 4}, {6, 5}, {13, 5}, {13, 13}, {1, 13}}));
    p.setBrush(Manila);
    if (open)
        p.drawPolygon(QPolygon({{3, 8}, {15, 8}, {13, 13}, {1, 13}}));
    else
        p.drawRect(1, 6, 12, 7);
}

// The tip lies 2 pixels beyond to, so callers must leave room for it. On return the pen is off and
// the brush has the arrow's colour; whatever is drawn next has to set its own.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
    // d points along the arrow with length 1 and n stands at right angles to it. From (1, 5) to
    // (12, 5) the length is 11, d is (1, 0) and n is (0, 1), so the head has its tip at (14, 5)
    // and its base corners at (9, 8.5) and (9, 1.5). The lower limit of 1.0 prevents a division by
    // zero when both points are the same.
    const QPointF d = (to - from) / std::max(1.0, QLineF(from, to).length());
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to + d * 2, to - d * 3 + n * 3.5, to - d * 3 - n * 3.5}));
    // Smoothing goes off again so that straight shapes drawn later stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The tray is drawn before its arrow, which then lies on top: up and out in picture 6, down and in
// in picture 7.
void OpenBox(QPainter& p) {
    p.setPen(Ink);
    p.setBrush(QColor(0xA0, 0x80, 0x50));
    p.drawPolygon(
        QPolygon({{1, 9}, {4, 9}, {4, 11}, {11, 11}, {11, 9}, {14, 9}, {14, 14}, {1, 14}}));
}

void Window(QPainter& p, QRect r) {
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(r);
    // drawRect's outline reaches one pixel past the rectangle's width. For a width of 9 at x 1 it
    // covers 1 to 10, and the title bar fills 2 to 9, just inside it.
    p.fillRect(r.left() + 1, r.top() + 1, r.width() - 1, 2, Navy);
}

void QuestionMark(QPainter& p, QRect r, const QColor& colour) {
    QFont f("DejaVu Sans");
    f.setBold(true);
    // Sized in pixels and not points, so the sign fits its rectangle whatever the screen's
    // resolution. Qt substitutes another font if this one is not installed.
    f.setPixelSize(r.height());
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, "?");
}

// Built on the first call and kept for the rest of the run. The numbers have gaps, and a number
// without an entry is allowed: Icon draws it as plain grey. A new routine should set its own pen
// and brush, since it starts with the painter's defaults.
const std::map<int, Artwork>& Artworks() {
    static const std::map<int, Artwork> art = {
        {0, [](QPainter& p) { Page(p, QRect(3, 1, 10, 14)); }},
        {1, [](QPainter& p) { Folder(p, true); }},
        {2,
         [](QPainter& p) {
             p.setPen(Ink);
             p.setBrush(Navy);
             p.drawRect(1, 1, 13, 13);
             p.fillRect(4, 2, 8, 5, Paper);
             p.fillRect(4, 10, 7, 4, Grey);
         }},
        {4,
         [](QPainter& p) {
             Folder(p, false);
             Arrow(p, {7, 9}, {13, 3}, Green);
         }},
        {6,
         [](QPainter& p) {
             OpenBox(p);
             Arrow(p, {7.5, 12}, {7.5, 4}, Green);
         }},
        {7,
         [](QPainter& p) {
             OpenBox(p);
             Arrow(p, {7.5, 1}, {7.5, 9}, Navy);
         }},
        {13,
         [](QPainter& p) {
             p.setPen(Ink);
             p.setBrush(QColor(0x50, 0x50, 0x60));
             p.drawRect(1, 6, 13, 5);
             // Gives four lights, at x 3, 6, 9 and 12.
             for (int x = 3; x < 13; x += 3) p.fillRect(x, 8, 1, 1, QColor(0x40, 0xFF, 0x40));
             p.drawLine(7, 11, 7, 14);
             p.drawLine(3, 14, 12, 14);
             p.drawLine(4, 6, 2, 2);
         }},
        {14,
         [](QPainter& p) {
             // The dotted line comes before smoothing is switched on, which would blur its
             // one-pixel dots.
             p.setPen(QPen(Ink, 1, Qt::DotLine));
             p.drawLine(0, 8, 15, 8);
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Red, 2.5));
             p.drawLine(4, 4, 12, 12);
             p.drawLine(12, 4, 4, 12);
         }},
        {15,
         [](QPainter& p) {
             // The maker's mark: a ring with a tail, in the maker's blue.
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(QColor(0x10, 0x40, 0xA0), 2.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(2, 2, 10.5, 10.5));
             p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
         }},
        {17, [](QPainter& p) { QuestionMark(p, QRect(0, 0, 16, 16), Navy); }},
        {19,
         [](QPainter& p) {
             Page(p, QRect(2, 1, 10, 14));
             p.setBrush(Manila);
             p.setPen(Ink);
             p.drawPolygon(QPolygon({{8, 8}, {13, 8}, {15, 10}, {13, 12}, {8, 12}}));
         }},
        {20,
         [](QPainter& p) {
             Arrow(p, {1, 5}, {12, 5}, Navy);
             Arrow(p, {14, 11}, {3, 11}, Green);
         }},
        {21,
         [](QPainter& p) {
             p.setPen(Ink);
             p.drawLine(4, 4, 4, 12);
             p.drawLine(4, 8, 11, 8);
             p.drawLine(4, 12, 11, 12);
             p.setBrush(Navy);
             // Each point is the middle of its square: with the outline, (11, 8) covers x 9 to 13
             // and y 6 to 10. The squares come after the lines and hide their ends.
             for (QPoint c : {QPoint(4, 3), QPoint(11, 8), QPoint(11, 12)})
                 p.drawRect(c.x() - 2, c.y() - 2, 4, 4);
         }},
        {25,
         [](QPainter& p) {
             // Drawn from back to front, so each window covers part of the one before.
             Window(p, QRect(1, 1, 9, 7));
             Window(p, QRect(3, 4, 9, 7));
             Window(p, QRect(5, 7, 9, 7));
         }},
        {26,
         [](QPainter& p) {
             // With its outline the upper window covers y 1 to 7 and the lower one 8 to 14, so
             // they touch without overlapping.
             Window(p, QRect(1, 1, 13, 6));
             Window(p, QRect(1, 8, 13, 6));
         }},
        {37,
         [](QPainter& p) {
             p.setPen(Ink);
             p.setBrush(Navy);
             p.drawRect(2, 1, 11, 13);
             p.fillRect(4, 2, 1, 12, Paper);
             QuestionMark(p, QRect(5, 2, 8, 11), Paper);
         }},
        {38,
         [](QPainter& p) {
             p.setPen(Ink);
             p.setBrush(Paper);
             p.drawPolygon(QPolygon({{1, 1}, {1, 11}, {4, 8}, {6, 12}, {8, 11}, {6, 7}, {10, 7}}));
             QuestionMark(p, QRect(8, 1, 8, 10), Navy);
         }},
        {40, [](QPainter& p) { QuestionMark(p, QRect(0, 0, 16, 16), Navy); }},
    };
    return art;
}

} // namespace

// Plain ground and no drawing, in the gutter's size and not the icon's.
QPixmap UnClickImage() {
    return Drawn(GutterSize, [](QPainter&) {});
}

QPixmap CheckImage() {
    return Drawn(IconSize, [](QPainter& p) { Box(p, true); });
}

QPixmap UnCheckImage() {
    return Drawn(IconSize, [](QPainter& p) { Box(p, false); });
}

// An unknown number gives a grey picture of the usual size and not a null pixmap, so the caller
// need not test the result.
QPixmap Icon(int index) {
    const auto& art = Artworks();
    const auto found = art.find(index);
    return Drawn(IconSize, found == art.end() ? Artwork([](QPainter&) {}) : found->second);
}

} // namespace rw::MenuIcons
