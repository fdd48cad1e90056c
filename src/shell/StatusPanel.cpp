#include "shell/StatusPanel.h"

#include <QMouseEvent>

#include "platform/MessageBox.h"

namespace rw {

void StatusPanel::SetWholeText(const QString& text) {
    whole_ = text;
    Fit();
}

void StatusPanel::SetAccount(const QString& account) {
    account_ = account;
    Fit();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !Told().isEmpty() &&
        rect().contains(event->position().toPoint()))
        ShowMessage({Told(), MsgIcon::Information, MsgButtons::Ok, 0});
    QLabel::mouseReleaseEvent(event);
}

QString StatusPanel::Told() const {
    if (!account_.isEmpty()) return account_;
    return Cut() ? whole_ : QString();
}

void StatusPanel::Fit() {
    setText(fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width()));
    QString tip = Told();
    setToolTip(tip.replace("\r\n", "\n"));
}

} // namespace rw
