#pragma once
// The picture behind a control, so that its irregular shape blends with its host window.
// A host offers pictures two ways: an image control (a QLabel with a pixmap) found by name
// on the host window, or the host window's own picture in the property "Picture".

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace rw {

constexpr char HostPictureProperty[] = "Picture";

// Copies the part of the named image control's picture that lies under the control to the
// control's top-left corner. False, painting nothing, when there is no such picture.
bool PaintImageBackdrop(QPainter& p, const QWidget& control, const char* imageName);

// The same with the host window's own picture.
bool PaintWindowPicture(QPainter& p, const QWidget& control);

// The background colour of the container that holds the control.
QColor AmbientColour(const QWidget& control);

} // namespace rw
