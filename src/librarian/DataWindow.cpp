/*
 * Builds a fixed-size dialog over the main window from measurements in twips, with a heading bar
 * and a button that closes it. A derived window adds its own labels and, if it wants one, a
 * coloured band behind them, all as children that Qt deletes with the dialog. ShowModal then
 * blocks until the user closes it.
 */
#include "librarian/DataWindow.h"

#include <QFrame>
#include <QLabel>

#include "controls/FitText.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "shell/MDI.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

constexpr int32_t kBackground = 0x00D0C0C0;

// Style sheets take a colour as text, so the value becomes the "#rrggbb" form that QColor::name
// gives.
QString ColourName(int32_t winColour) {
    return FromWinColour(winColour).name();
}

} // namespace

DataWindow::DataWindow(int widthTwips, int heightTwips, const QString& heading, QPoint closeAt)
    : QDialog(MainWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint),
      heading_(nullptr), close_(new Button65x25(this)) {
    setFont(DesignFont(font()));
    setFixedSize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
    heading_ = ValueLabel(0, 0, widthTwips, 255);
    SetFittingText(heading_, heading);
    close_->SetButtonText("Close");
    close_->move(TwipsToPixelsX(closeAt.x()), TwipsToPixelsY(closeAt.y()));
    // accept makes exec return Accepted, while Escape or the title bar's close button makes it
    // return Rejected.
    connect(close_, &SkinButton::Click, this, &QDialog::accept);
}

int DataWindow::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

QString DataWindow::Heading() const {
    return heading_->text();
}

QLabel* DataWindow::ValueLabel(int left, int top, int width, int height, Qt::Alignment align) {
    auto* label = new QLabel(this);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setStyleSheet("background: white; color: black; border: 1px solid #404040;");
    return label;
}

QLabel* DataWindow::TextLabel(int left, int top, int width, const QString& text, int height,
                              Qt::Alignment align) {
    auto* label = new QLabel(this);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setStyleSheet("background: transparent; color: black;");
    SetFittingText(label, text);
    return label;
}

void DataWindow::BackgroundAbove(int y) {
    auto* back = new QFrame(this);
    back->setGeometry(0, 0, width(), TwipsToPixelsY(y));
    back->setStyleSheet("background: " + ColourName(kBackground) + ";");
    auto* line = new QFrame(this);
    line->setGeometry(0, TwipsToPixelsY(y), width(), 2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Siblings stack in the order they are made, so without this the rectangle would cover the
    // labels made before it.
    back->lower();
}

} // namespace rw
