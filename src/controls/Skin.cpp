/*
 * Supplies the controls' pictures from one shared cache. A request is turned into a size in device
 * pixels and looked up under everything that affects the picture; on a miss it is painted once in
 * twips, stored and counted. The cache has no lock and drops nothing, so it belongs to the GUI
 * thread and grows with each new size or ratio.
 */
#include "controls/Skin.h"

#include "controls/SkinPainters.h"

#include <QHash>
#include <cmath>

namespace rw {

namespace {

struct SkinKey {
    SkinKind kind;
    int state;
    int colour;
    QSize twips;
    int devicePixelsWide;
    int devicePixelsHigh;
    // Needed beside the pixel sizes because the pixmap carries its ratio: the same pixels at
    // another ratio show at another size.
    qreal ratio;
    bool operator==(const SkinKey&) const = default;
};

// Covers the same fields as the comparison. One added to the key should be added here too, or keys
// that differ only in it will collide.
size_t qHash(const SkinKey& k, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(k.kind), k.state, k.colour, k.twips.width(),
                      k.twips.height(), k.devicePixelsWide, k.devicePixelsHigh, k.ratio);
}

QHash<SkinKey, QPixmap>& Cache() {
    static QHash<SkinKey, QPixmap> cache;
    return cache;
}

int drawn = 0;

// State and colour are ignored by several kinds but are still part of the key, so callers should
// pass 0 where they have no meaning, or equal pictures are drawn twice.
void Paint(QPainter& p, SkinKind kind, int state, int colour, QSize size) {
    switch (kind) {
    case SkinKind::ButtonFace:
        PaintButtonFace(p, size, state & ButtonDown);
        break;
    case SkinKind::ButtonStrip:
        PaintButtonStrip(p, size);
        break;
    case SkinKind::HSliderTrack:
        PaintHSliderTrack(p, size);
        break;
    case SkinKind::HSliderKnob:
        PaintHSliderKnob(p, size);
        break;
    case SkinKind::Box:
        PaintBox(p, size, state);
        break;
    case SkinKind::KnobBody:
        PaintKnobBody(p, size, colour);
        break;
    case SkinKind::VSliderTrack:
        PaintVSliderTrack(p, size);
        break;
    case SkinKind::SliderKnob:
        PaintSliderKnob(p, size, colour);
        break;
    case SkinKind::RangeTrack:
        PaintRangeTrack(p, size);
        break;
    }
}

} // namespace

QPixmap SkinPixmap(SkinKind kind, int state, int colour, QSize twips, double twipsPerPixel,
                   qreal devicePixelRatio) {
    // For example 735 twips at 15 per pixel and ratio 2 give 98 device pixels. The minimum of 1
    // avoids a null pixmap, which cannot be painted on.
    const int wide =
        std::max(1, int(std::lround(twips.width() / twipsPerPixel * devicePixelRatio)));
    const int high =
        std::max(1, int(std::lround(twips.height() / twipsPerPixel * devicePixelRatio)));
    const SkinKey key{kind, state, colour, twips, wide, high, devicePixelRatio};
    auto found = Cache().constFind(key);
    if (found != Cache().constEnd()) return *found;

    QPixmap pixmap(wide, high);
    // A new pixmap's content is undefined, so it is cleared before the painters leave parts of it
    // uncovered.
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales by the rounded size so that the drawing ends exactly at the edge: at ratio 1.25,
        // 735 twips are 61.25 pixels, rounded to 61, and the factor is 61/735.
        p.scale(double(wide) / twips.width(), double(high) / twips.height());
        Paint(p, kind, state, colour, twips);
    }
    // Set only after painting. A painter opened on a pixmap that already has a ratio applies it
    // itself, and the scale above would count it twice.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    ++drawn;
    Cache().insert(key, pixmap);
    return pixmap;
}

int SkinPicturesDrawn() {
    return drawn;
}

} // namespace rw
