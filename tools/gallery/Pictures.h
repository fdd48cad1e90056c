#pragma once
// Host pictures drawn for the gallery (the program takes them from its own picture files).

#include <QPixmap>
#include <QSize>

namespace gallery {

QPixmap PanelPicture(QSize size);
QPixmap TopBandPicture(QSize size);
QPixmap DialogPicture(QSize size);

} // namespace gallery
