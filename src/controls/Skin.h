#pragma once
// The pictures of the controls, drawn once per kind, state, colour, size and device pixel
// ratio and kept for every control that shows them. Transparent pixels let the backdrop show,
// as the masks of the face pictures did.

#include <QPixmap>
#include <QSize>

namespace rw {

enum class SkinKind {
    ButtonFace,  // state: ButtonDown bit
    ButtonStrip, // the band a Button49x21 lays over the host's top picture
    HSliderTrack,
    HSliderKnob,
    Box,      // state: BoxTicked, BoxDisabled, BoxRadio bits
    KnobBody, // colour: 0 to 4
    VSliderTrack,
    SliderKnob, // colour: 0 one-value knob, 1 range minimum, 2 range maximum
    RangeTrack,
};

constexpr int ButtonDown = 1;
constexpr int BoxTicked = 1;
constexpr int BoxDisabled = 2;
constexpr int BoxRadio = 4;

// The picture for a size in twips, drawn at twipsPerPixel and the device pixel ratio.
QPixmap SkinPixmap(SkinKind kind, int state, int colour, QSize twips, double twipsPerPixel,
                   qreal devicePixelRatio);

// How many pictures have been drawn so far (each is drawn once).
int SkinPicturesDrawn();

} // namespace rw
