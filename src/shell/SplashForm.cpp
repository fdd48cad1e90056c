/*
 * Builds and paints the start-up window and keeps it out of the way of dialogs. The constructor
 * lays out the children in twips, hides the picture and the progress squares, and installs the
 * form as an event filter on the whole application. From then on the filter counts open dialogs,
 * hiding the form when one appears and showing it again when the last has gone. SetStatus drives
 * the progress: each call changes the text, reveals the square at count_ and paints at once,
 * without waiting for the event loop.
 */
#include "shell/SplashForm.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "controls/WinColour.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

// The header band across the top of the picture area: the program's name and maker
// beside the icon, and the three units it serves.
class SplashHeader : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0, QColor(0x1f, 0x2a, 0x44));
        band.setColorAt(1, QColor(0x3c, 0x55, 0x8a));
        p.fillRect(rect(), band);
        p.setPen(QColor(0xff, 0xc8, 0x50));
        p.drawLine(0, height() - 1, width(), height() - 1);

        // The icon's left edge, its width and a gap, 960 twips from the form's edge; taking off
        // x() turns that into the header's own coordinates. At 15 twips to the pixel it is 64 - 13
        // = 51.
        const int textLeft = TwipsToPixelsX(330 + 480 + 150) - x();
        QFont title = font();
        title.setPixelSize(std::max(12, height() * 9 / 20));
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRect(textLeft, 2, width() - textLeft, height() * 6 / 10),
                   Qt::AlignLeft | Qt::AlignBottom, "Rigwright");

        QFont small = font();
        small.setPixelSize(std::max(8, height() / 5));
        p.setFont(small);
        p.setPen(QColor(0xc8, 0xd4, 0xf0));
        p.drawText(QRect(textLeft, height() * 6 / 10, width() - textLeft, height() * 4 / 10 - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, "Quillmoor  \u00b7  GT-3  GT-5  GT-6");
    }
};

} // namespace

SplashForm::SplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      image3_(new QLabel(this)), header_(new SplashHeader(this)), label1_(new QLabel(this)) {
    setWindowTitle("Rigwright");
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixelsX(4770), TwipsToPixelsY(3300));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromWinColour(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);

    // Siblings stack in the order they are created, so the picture lies lowest, then the header,
    // the status label, the icon and the squares. Creating the label after the squares would cover
    // them.
    image3_->setGeometry(TwipsRect(195, 195, 4380, 2910));
    image3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image3_->hide();

    header_->setGeometry(TwipsRect(195, 195, 4380, 825));
    auto* image1 = new QLabel(this);
    image1->setGeometry(TwipsRect(330, 300, 480, 480));
    // Needs the geometry set above, as the width picks the icon size. The pixmap may come back
    // smaller than asked, so the label scales it.
    image1->setPixmap(ProgramIcon().pixmap(image1->width()));
    image1->setScaledContents(true);

    label1_->setGeometry(TwipsRect(390, 2790, 4005, 255));
    // Without this the label would not fill its background, and the white set below would not
    // show.
    label1_->setAutoFillBackground(true);
    QPalette white = label1_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    label1_->setPalette(white);
    label1_->setFrameShape(QFrame::Box);
    label1_->setLineWidth(1);
    label1_->setText(" Initialising...");

    for (int i = 0; i < ProgressSquares; ++i) {
        auto* square = new QWidget(this);
        // Squares are 75 twips wide at a step of 90. The last, i = 11, runs from 4260 to 4335 and
        // so stays inside the status label, which ends at 4395.
        square->setGeometry(TwipsRect(3270 + 90 * i, 2850, 75, 135));
        square->setAutoFillBackground(true);
        QPalette fill = square->palette();
        fill.setColor(QPalette::Window, FromWinColour(0xFF8080));
        square->setPalette(fill);
        square->hide();
        progress_[std::size_t(i)] = square;
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    qApp->installEventFilter(this);
}

// Sees the events of every object in the application's main thread, so it leaves early for
// anything but a top-level dialog. It returns false throughout: events are watched, never
// swallowed.
bool SplashForm::eventFilter(QObject* watched, QEvent* event) {
    const auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    if (event->type() == QEvent::Show) {
        ++openDialogs_;
        // Only a form that was showing is marked to come back. With a second dialog open the count
        // is 2 and the form is already hidden, so the mark stays as the first one left it.
        if (isVisible()) {
            steppedAside_ = true;
            hide();
        }
    } else if (event->type() == QEvent::Hide && openDialogs_ > 0) {
        // The count is kept above zero because a dialog shown before the filter was installed can
        // still send a Hide.
        if (--openDialogs_ == 0 && steppedAside_) {
            steppedAside_ = false;
            show();
        }
    }
    return false;
}

void SplashForm::closeEvent(QCloseEvent* event) {
    // Closed while a box had it stepped aside: it stays closed when the box goes.
    steppedAside_ = false;
    QWidget::closeEvent(event);
}

void SplashForm::SetStatus(const QString& text) {
    label1_->setText(" " + text);
    QWidget* square = progress_[std::size_t(count_)];
    square->show();
    // The status line and the square at once, in one paint: nothing else of the window
    // has changed.
    repaint(label1_->geometry() | square->geometry());
    // Stops at the last index: the twelfth call shows square 11, and later calls show it again.
    // HideProgress does not reset the count.
    count_ = int16_t(std::min<int>(count_ + 1, ProgressSquares - 1));
}

void SplashForm::HideProgress() {
    for (QWidget* square : progress_) square->hide();
}

void SplashForm::SetBackImage(const QPixmap& picture) {
    image3_->setPixmap(picture);
}

void SplashForm::ShowBackImage() {
    image3_->show();
    image3_->lower();
}

QString SplashForm::StatusText() const {
    return label1_->text();
}

// Asks whether the square would show if the form did, so the answer holds while the form itself is
// hidden. i must be from 0 to 11, as the index is not checked.
bool SplashForm::IsSquareVisible(int i) const {
    return progress_[std::size_t(i)]->isVisibleTo(this);
}

void SplashForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    // The thin fixed border and the shaded frame around the picture area.
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The lines lie just outside the picture area, since children paint over whatever the form
    // draws beneath them.
    const QRect frame = image3_->geometry().adjusted(-2, -2, 1, 1);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
}

} // namespace rw
