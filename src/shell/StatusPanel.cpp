/*
 * A status bar label that either cuts its text to one line with an ellipsis or wraps it and asks
 * for the height it needs. Changes of text, account or mode, as well as resizing and showing, all
 * go through Fit, which renews the label text, the minimum height when wrapping, and the tooltip.
 * Wrapped text is measured and painted by the same LayOut, so lines break alike in both. Told
 * chooses what the tooltip and a click reveal.
 */
#include "shell/StatusPanel.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include "platform/MessageBox.h"

namespace rw {

namespace {

// The text in lines no wider than width, with the height they take.
qreal LayOut(QTextLayout& layout, qreal width) {
    QTextOption option;
    // Breaks inside a word when it is too long for a line, as a long path can be, rather than
    // letting it run out of the panel.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// QTextLayout starts a new line at a line separator, not at a newline character. The pair goes
// first, or its carriage return would be left in the text.
QString OnLines(QString text) {
    return text.replace("\r\n", QChar(QChar::LineSeparator))
        .replace('\n', QChar(QChar::LineSeparator));
}

} // namespace

void StatusPanel::SetWholeText(const QString& text) {
    whole_ = text;
    Fit();
}

void StatusPanel::SetAccount(const QString& account) {
    account_ = account;
    Fit();
}

void StatusPanel::SetWraps(bool wraps) {
    wraps_ = wraps;
    Fit();
}

// The account wins over the text; an empty result means there is nothing more to tell, which
// clears the tooltip and makes a click do nothing.
QString StatusPanel::Told() const {
    if (!account_.isEmpty()) return account_;
    return Cut() ? whole_ : QString();
}

void StatusPanel::Fit() {
    if (wraps_) {
        setText(whole_);
        // The status bar is as tall as its tallest panel's smallest height. Until it
        // shows, a panel's width is not yet the one its status bar gives it.
        const int need = isVisible() ? heightForWidth(width()) : minimumSizeHint().height();
        // A new minimum height can bring a resize, which runs Fit again; setting it only on a
        // difference lets that settle.
        if (minimumHeight() != need) setMinimumHeight(need);
        update();
    } else {
        setText(fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width()));
    }
    QString tip = Told();
    setToolTip(tip.replace("\r\n", "\n"));
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void StatusPanel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    Fit();
}

// Never below 1, so a panel narrower than its margins still gives the layout a positive width.
int StatusPanel::TextWidth(int panelWidth) const {
    const QMargins m = contentsMargins();
    return std::max(1, panelWidth - m.left() - m.right() - 2 * std::max(0, margin()));
}

bool StatusPanel::hasHeightForWidth() const {
    return wraps_ || QLabel::hasHeightForWidth();
}

int StatusPanel::heightForWidth(int width) const {
    if (!wraps_) return QLabel::heightForWidth(width);
    QTextLayout layout(OnLines(whole_), font());
    const int lines = int(std::ceil(LayOut(layout, TextWidth(width))));
    const QMargins m = contentsMargins();
    // At least one line high, even for empty text. Three lines of 15 pixels with margins of 2
    // above and below need 45 + 4 = 49.
    return std::max(lines, fontMetrics().height()) + m.top() + m.bottom() +
           2 * std::max(0, margin());
}

QSize StatusPanel::sizeHint() const {
    if (!wraps_) return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    // Measures the text as if unbroken, which is wide enough for its longest line too; the extra
    // pixel allows for rounding of the advance.
    const int oneLine = fontMetrics().horizontalAdvance(OnLines(whole_)) + m.left() + m.right() +
                        2 * std::max(0, margin()) + 1;
    const int width = std::max(oneLine, minimumWidth());
    return {width, heightForWidth(width)};
}

QSize StatusPanel::minimumSizeHint() const {
    if (!wraps_) return QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    // One line high whatever the text, the height Fit uses until the panel is visible.
    return {std::max(minimumWidth(), m.left() + m.right() + fontMetrics().averageCharWidth()),
            fontMetrics().height() + m.top() + m.bottom()};
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    if (!wraps_) return QLabel::paintEvent(event);
    QPainter painter(this);
    // QLabel's own painting is bypassed when wrapping, so the frame has to be drawn here.
    drawFrame(&painter);
    const QRect room =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout(OnLines(whole_), font());
    const qreal height = LayOut(layout, room.width());
    painter.setPen(palette().color(foregroundRole()));
    // Centred across the panel's height, as a single line is.
    layout.draw(&painter,
                QPointF(room.left(), room.top() + std::max(0.0, (room.height() - height) / 2)));
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the panel, so dragging off it before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && !Told().isEmpty() &&
        rect().contains(event->position().toPoint()))
        ShowMessage({Told(), MsgIcon::Information, MsgButtons::Ok, 0});
    QLabel::mouseReleaseEvent(event);
}

} // namespace rw
