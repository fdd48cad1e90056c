#pragma once
// The base of every control: a widget whose size, drawing and mouse coordinates are twips.

#include "controls/Skin.h"

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace rw {

class TwipsWidget : public QWidget {
    Q_OBJECT
  public:
    // The twips per pixel of the screen are taken once, when the control is created.
    TwipsWidget(QSize twips, QWidget* parent);

    double TwipsPerPixel() const { return twipsPerPixel_; }
    QSize sizeHint() const override { return designSize_; }

  protected:
    // A mouse position in twips, single precision as the controls' arithmetic takes it.
    QPointF ToTwips(QPointF pixels) const { return pixels * twipsPerPixel_; }
    // The control's own size in twips.
    QSize SizeTwips() const;
    // Scales the painter so that what follows is drawn in twips.
    void ScaleToTwips(QPainter& p) const { p.scale(1 / twipsPerPixel_, 1 / twipsPerPixel_); }
    QPixmap Picture(SkinKind kind, int state, int colour, QSize twips) const;

    static bool Contains(const QRect& twips, QPointF point) {
        return point.x() >= twips.left() && point.x() < twips.left() + twips.width() &&
               point.y() >= twips.top() && point.y() < twips.top() + twips.height();
    }

  private:
    double twipsPerPixel_;
    QSize designSize_;
};

} // namespace rw
