#pragma once
// The editor window's own pictures, drawn with QPainter once per kind, state and size and
// kept: the frame pieces, the block buttons, the arrows, the help icon and the page
// frame's corner marks.

#include <QPixmap>
#include <QSize>

namespace rw {

enum class EditorPicture {
    FrameTop,
    FrameBottom,
    FrameLeft,
    FrameRight,
    BlockOff,
    BlockOn,
    ArrowLeft,
    ArrowRight,
    HelpIcon,
    CornerMark,
};

// The picture in a size of pixels (device independent) at the device pixel ratio.
QPixmap EditorPixmap(EditorPicture kind, QSize pixels, qreal devicePixelRatio);

} // namespace rw
