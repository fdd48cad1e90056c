#pragma once
// The main window's stored place, in twips, and keeping it on a screen.

#include <QList>
#include <QRect>

#include "shell/Settings.h"

namespace rw {

// The design place (10845 x 5760 twips at 165, 450) with every stored value applied on
// its own, in pixels at the given twips per pixel.
QRect PlaceInPixels(const WindowPlace& stored, int twipsPerPixelX, int twipsPerPixelY);

// The place with no size stored (the first run): each of width and height not stored
// grows to needed (what shows one set window of the largest kind whole) when that is
// larger, within the screen, and the place moves back onto the screen as far as it grew.
QRect FirstRunPlace(const WindowPlace& stored, const QRect& place, const QSize& needed,
                    const QRect& screen);

// A window's place in twips, rounded halves to even.
QRect PlaceInTwips(const QRect& pixels, int twipsPerPixelX, int twipsPerPixelY);

// A place whose grip (32 x 24 pixels in the middle of its top edge) lies wholly on no
// screen is moved onto the first screen, made small enough to fit it.
QRect KeepOnScreen(const QRect& place, const QList<QRect>& screens);

} // namespace rw
