/*
 * Sizes a control from its design in twips and fetches its pictures at the right resolution.
 */
#include "controls/TwipsWidget.h"

#include "controls/Twips.h"

#include <cmath>

namespace rw {

// The size is rounded to whole pixels: 765 by 1065 twips become 51 by 71 at 15 per pixel, but 64
// by 89 at 12.
TwipsWidget::TwipsWidget(QSize twips, QWidget* parent)
    : QWidget(parent), twipsPerPixel_(ScreenTwipsPerPixel()),
      designSize_(int(std::lround(twips.width() / twipsPerPixel_)),
                  int(std::lround(twips.height() / twipsPerPixel_))) {
    resize(designSize_);
}

// Measured from the present pixel size, so it can differ from the design: 64 pixels at 12 give
// 768, not 765.
QSize TwipsWidget::SizeTwips() const {
    return {int(std::lround(width() * twipsPerPixel_)),
            int(std::lround(height() * twipsPerPixel_))};
}

QPixmap TwipsWidget::Picture(SkinKind kind, int state, int colour, QSize twips) const {
    // The device pixel ratio is asked for on every call, so a changed ratio gets a picture of its
    // own, while the twips per pixel stay as taken at creation.
    return SkinPixmap(kind, state, colour, twips, twipsPerPixel_, devicePixelRatioF());
}

} // namespace rw
