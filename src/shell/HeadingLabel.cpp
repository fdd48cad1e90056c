/*
 * Gives a label fixed heading colours, whatever its palette held before.
 */
#include "shell/HeadingLabel.h"

#include <QPalette>

namespace rw {

void StyleHeading(QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // Without this the label leaves its background unpainted and the white would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
}

} // namespace rw
