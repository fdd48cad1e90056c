/*
 * Draws one straight grey rule as a widget of its own: SetLine keeps the twips line and fits the
 * widget to its pixel box, which painting then crosses corner to corner.
 */
#include "editor/RuleLine.h"

#include "shell/ScreenTwips.h"

#include <QPainter>

#include <algorithm>

namespace rw {

RuleLine::RuleLine(QWidget* parent) : QWidget(parent) {
    // Mouse events go to whatever lies beneath the rule.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RuleLine::SetLine(int x1, int y1, int x2, int y2) {
    line_ = QLine(x1, y1, x2, y2);
    const int left = TwipsToPixelsX(std::min(x1, x2)), right = TwipsToPixelsX(std::max(x1, x2));
    const int top = TwipsToPixelsY(std::min(y1, y2)), bottom = TwipsToPixelsY(std::max(y1, y2));
    // The added 1 takes in both end pixels, so a horizontal or vertical rule still has a box one
    // pixel thick.
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    update();
}

void RuleLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    p.drawLine(0, 0, width() - 1, height() - 1);
}

} // namespace rw
