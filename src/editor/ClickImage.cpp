/*
 * Turns a left press, not its release, into Clicked; QLabel handles other buttons.
 */
#include "editor/ClickImage.h"

#include <QMouseEvent>

namespace rw {

void ClickImage::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        emit Clicked();
        e->accept();
        return;
    }
    QLabel::mousePressEvent(e);
}

} // namespace rw
