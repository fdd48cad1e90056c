/*
 * Shrinks fonts by measuring the text's width at each pixel size, and applies the result to
 * labels.
 */
#include "controls/FitText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

namespace rw {

QFont DesignFont(const QFont& base) {
    QFont small = base;
    small.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans Condensed"});
    small.setPixelSize(11);
    return small;
}

QFont FittingFont(const QFont& base, const QString& text, int width) {
    if (QFontMetrics(base).horizontalAdvance(text) <= width) return base;
    QFont font = base;
    // A font set in points reports a pixelSize of -1, which would end the loop at once, so the
    // real size is looked up.
    font.setPixelSize(QFontInfo(base).pixelSize());
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void SetFittingText(QLabel* label, const QString& text) {
    // Starts from the parent's font, since the label's own may already be shrunk for an earlier
    // text.
    const QFont base = label->parentWidget() ? label->parentWidget()->font() : QFont();
    label->setFont(FittingFont(base, text, label->width() - FitMargin));
    label->setText(text);
}

} // namespace rw
