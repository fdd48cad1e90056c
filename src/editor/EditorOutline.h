#pragma once
// The editor window's outline: a rounded body with a round end on either side, as the
// region of pixels the window keeps.

#include <QRegion>

namespace rw {

// The outline at the given whole twips per pixel: the union of the shapes, rounded to
// whole pixels.
QRegion EditorOutline(int twipsPerPixelX, int twipsPerPixelY);

} // namespace rw
