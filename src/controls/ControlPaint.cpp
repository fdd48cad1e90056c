#include "controls/ControlPaint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <cmath>

namespace rw {

namespace {

constexpr int MinimumTextPixels = 7;

// Text is drawn in pixels, not in the scaled twips, so that it is hinted on the pixel grid.
void PaintText(QPainter& p, const QRect& twips, const QString& text, bool bold) {
    const QRect box = p.transform().mapRect(QRectF(twips)).toAlignedRect();
    p.save();
    p.resetTransform();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    // The label's height sets the size; a text too wide for the label is set smaller.
    int size = std::max(MinimumTextPixels, int(std::lround(box.height() * 0.62)));
    for (;;) {
        font.setPixelSize(size);
        if (size == MinimumTextPixels ||
            QFontMetrics(font).horizontalAdvance(text) <= box.width() - 2)
            break;
        --size;
    }
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

} // namespace

void PaintValueLabel(QPainter& p, const QRect& twips, const QString& text, const QColor& back) {
    const QRect box = p.transform().mapRect(QRectF(twips)).toAlignedRect();
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(box, back);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.restore();
    PaintText(p, twips, text, false);
}

void PaintCaption(QPainter& p, const QRect& twips, const QString& text) {
    PaintText(p, twips, text, false);
}

void PaintPicture(QPainter& p, const QRect& twips, const QPixmap& picture) {
    p.drawPixmap(QRectF(twips), picture, QRectF(picture.rect()));
}

} // namespace rw
