#pragma once
// The whole-number twips per pixel the shell places its windows by: twips divided by
// it in integer division that truncates, horizontal values by the horizontal count,
// vertical ones by the vertical.

#include <QRect>

namespace rw {

int TwipsPerPixelX();
int TwipsPerPixelY();
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
QRect TwipsRect(int left, int top, int width, int height);

} // namespace rw
