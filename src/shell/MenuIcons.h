#pragma once
// The pictures of the owner-drawn menus: the light-grey gutter, the window list's check
// boxes, and the 16 x 16 icon of each item that has one, all opaque on light grey.

#include <QPixmap>

namespace rw {

namespace MenuIcons {

constexpr int GutterSize = 18;
constexpr int IconSize = 16;

// The 18 x 18 gutter, plain light grey (C0C0C0h).
QPixmap UnClickImage();
// A grey-framed box with a dark-blue tick, and the same box empty.
QPixmap CheckImage();
QPixmap UnCheckImage();
// The icon of the item with that menu item index, or a blank light-grey square.
QPixmap Icon(int index);

} // namespace MenuIcons

} // namespace rw
