#pragma once
// Editor controls are placed in twips, as the page tables give them. Each control keeps
// its twips rectangle (the pixel geometry loses the odd twips), so a later move keeps the
// size and tests read the twips the window was told.

#include <QRect>
#include <QWidget>

namespace rw {

void SetTwipsRect(QWidget* w, int left, int top, int width, int height);
void SetTwipsLeft(QWidget* w, int left);
void SetTwipsTop(QWidget* w, int top);
void SetTwipsWidth(QWidget* w, int width);
QRect TwipsRectOf(const QWidget* w);

// The patch position a control is bound to, kept as its decimal Tag text.
void SetTag(QWidget* w, int position);
QString TagOf(const QWidget* w);

} // namespace rw
