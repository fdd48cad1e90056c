/*
 * Fit runs whenever the text or the width changes. Cut compares what is shown with the whole text,
 * so only a shortened panel has a tooltip and answers a click.
 */
#include "web/StatusPanel.h"

#include <QMouseEvent>

#include "platform/MessageBox.h"

namespace rw {

void StatusPanel::SetWholeText(const QString& text) {
    whole_ = text;
    Fit();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Cut() && rect().contains(event->position().toPoint()))
        ShowMessage({whole_, MsgIcon::Information, MsgButtons::Ok, 0});
    QLabel::mouseReleaseEvent(event);
}

void StatusPanel::Fit() {
    setText(fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width()));
    // Must follow setText, since Cut looks at the text now shown.
    setToolTip(Cut() ? whole_ : QString());
}

} // namespace rw
