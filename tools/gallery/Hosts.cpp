/*
 * Builds three fixed-size windows that show the controls in assorted states, so they can be looked
 * at or grabbed as pictures. Positions are given in twips and turned into pixels by Px, for the
 * controls by way of Place, which hands the control back for its setters. The states come from
 * those setters and from a made-up mouse press, so nobody has to touch the windows. Controls
 * belong to their host through Qt's parent link, while the hosts have no parent and are left to
 * the caller, who also has to show them.
 */
#include "Hosts.h"

#include "Pictures.h"
#include "controls/Backdrop.h"
#include "controls/CheckRadio.h"
#include "controls/DblVSlider.h"
#include "controls/HSlider.h"
#include "controls/RKnob.h"
#include "controls/SkinButton.h"
#include "controls/Twips.h"
#include "controls/VSlider.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace gallery {

using namespace rw;

namespace {

// Rounds to the nearest pixel: at 15 twips to the pixel, 375 gives 25 and 1000 gives 67. Each
// value is rounded by itself, so the pixels of two parts may differ by one from the pixels of
// their sum.
int Px(int twips) {
    return int(std::lround(twips / ScreenTwipsPerPixel()));
}

// Moves the control but leaves its size alone, and returns the same pointer type, so that creating
// and placing fit in one expression.
template <typename W> W* Place(W* w, int left, int top) {
    w->move(Px(left), Px(top));
    return w;
}

// A caption the host puts beside a control, as the program's windows do.
void Caption(QWidget* host, const QString& text, int left, int top, int width, QColor colour) {
    auto* label = new QLabel(text, host);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(colour.name()));
    // The height is in pixels, to suit the 10-pixel font, unlike the other three measures, which
    // are twips.
    label->setGeometry(Px(left), Px(top), Px(width), 14);
}

// Holds a button down as a left press that has not been released yet.
void HoldDown(QWidget* button) {
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and does not queue, so the event can live on the stack. As no
    // release follows, the button stays down.
    QApplication::sendEvent(button, &press);
}

template <typename B> B* MakeButton(QWidget* host, const QString& text, int left, int top) {
    auto* b = Place(new B(host), left, top);
    b->SetButtonText(text);
    return b;
}

QLabel* ImageControl(QWidget* host, const char* name, const QPixmap& picture, int left, int top) {
    auto* image = new QLabel(host);
    image->setObjectName(name);
    image->setPixmap(picture);
    image->setGeometry(Px(left), Px(top), picture.width(), picture.height());
    return image;
}

void AddBoxes(QWidget* host, int left, int top, QColor captionColour) {
    const char* captions[] = {"check", "ticked", "disabled", "disabled, set", "radio 0", "radio 1"};
    for (int i = 0; i < 6; ++i) {
        // Each box has a column of 1000 twips and stands 400 into it, roughly above the middle of
        // its centred caption.
        auto* box = Place(new CheckRadio(host), left + i * 1000 + 400, top);
        // The last two boxes form one option group: they share an object name and differ by index,
        // 0 and 1. They join the group before the first of them is switched on below.
        if (i >= 4) {
            box->setObjectName("Option");
            box->SetIndex(i - 4);
            box->SetOptionGroup(true);
        }
        if (i == 1 || i == 4) box->SetValue(true);
        if (i == 2) box->SetEnabled(false);
        if (i == 3) {
            box->SetEnabled(false);
            box->SetValue(true);
        }
        Caption(host, captions[i], left + i * 1000, top + 240, 1000, captionColour);
    }
}

} // namespace

QWidget* MakeEditorHost() {
    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("Editor host: BackImage and TopImage"));
    const QSize size(Px(9300), Px(5700));
    host->setFixedSize(size);
    // The pictures are created before the controls because Qt puts later siblings on top; created
    // last, they would cover everything.
    ImageControl(host, "TopImage", TopBandPicture(QSize(size.width(), Px(375))), 0, 0);
    // The height is the window's pixels less the band's, not a converted twips value, so the two
    // pictures fill the window without a gap or overlap from rounding.
    ImageControl(host, "BackImage", PanelPicture(QSize(size.width(), size.height() - Px(375))), 0,
                 375);

    const char* buttons[] = {"GT Edit", "Restore", "Exit", "Cancel"};
    for (int i = 0; i < 4; ++i) {
        auto* b = MakeButton<Button49x21>(host, buttons[i], 300 + i * 900, 30);
        if (i == 1) HoldDown(b);
    }

    const QColor light(0xd8, 0xdb, 0xe2);
    const char* knobCaptions[] = {"mauve 0",  "rose 25", "green 50",   "blue 75",
                                  "grey Max", "off",     "blink, wide"};
    const int values[] = {0, 25, 50, 75, 100, 40, 64};
    // Display codes given directly (negated): percent, signed, balance, ms, double percent.
    const int16_t formats[] = {-8, -2, -28, -10, -9, -8, -20};
    // The captions, values and formats are read with the same index, so a new knob needs an entry
    // in each array as well as a higher count here.
    for (int i = 0; i < 7; ++i) {
        auto* knob = Place(new RKnob(host), 300 + i * 1250, 600);
        // The five colours start again after the fifth knob, so the sixth gets colour 0; the
        // seventh gets 1 here, which is replaced by 3 below.
        knob->SetColor(static_cast<int16_t>(i % 5));
        knob->SetTFormat(formats[i]);
        knob->SetValue(values[i]);
        if (i == 5) knob->SetOff(true);
        if (i == 6) {
            knob->SetColor(3);
            knob->SetLabelWidth(1);
            knob->ToggleColour();
        }
        Caption(host, knobCaptions[i], 300 + i * 1250 - 150, 1680, 1065, light);
    }

    const char* sliderCaptions[] = {"80, width 0", "disabled", "10, width -1", "100, width 7"};
    const int sliderValues[] = {80, 30, 10, 100};
    const int16_t widths[] = {0, 2, -1, 7};
    // As with the knobs, the three arrays go together by index. The label widths cover 0, a
    // negative value and two positive ones.
    for (int i = 0; i < 4; ++i) {
        auto* slider = Place(new VSlider(host), 300 + i * 1150, 2250);
        slider->SetMax(100);
        slider->SetLabelWidth(widths[i]);
        slider->SetTFormat(-8);
        slider->SetValue(sliderValues[i]);
        if (i == 1) slider->SetEnabled(false);
        Caption(host, sliderCaptions[i], 300 + i * 1150, 3480, 990, light);
    }

    auto* range1 = Place(new DblVSlider(host), 5200, 2250);
    range1->SetNonOverlap(true);
    range1->SetTFormat(-8);
    range1->SetMinValue(20);
    range1->SetMaxValue(100);
    Caption(host, "range 20-100", 5200, 5070, 1800, light);
    auto* range2 = Place(new DblVSlider(host), 7200, 2250);
    range2->SetLabelWidth(0);
    range2->SetTFormat(-5);
    range2->SetMinValue(0);
    range2->SetMaxValue(64);
    range2->SetVLine(1500);
    Caption(host, "width 0, marker line", 7200, 5070, 1800, light);
    return host;
}

QWidget* MakePictureDialogHost() {
    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("Dialog host with a window picture"));
    const QSize size(Px(7200), Px(2400));
    host->setFixedSize(size);
    const QPixmap picture = DialogPicture(size);
    // The picture is put on the host as a property and also shown by the label that fills the
    // window. Both must stay the same pixmap, or code that reads the property would work from a
    // picture other than the visible one.
    host->setProperty(HostPictureProperty, picture);
    auto* back = new QLabel(host);
    back->setPixmap(picture);
    back->setGeometry(host->rect());

    MakeButton<Button65x25>(host, "OK", 300, 200);
    HoldDown(MakeButton<Button65x25>(host, "Cancel", 1400, 200));
    MakeButton<Button53x21>(host, "Stop", 2500, 230);
    HoldDown(MakeButton<Button53x21>(host, "Add", 3400, 230));

    auto* id = Place(new HSlider(host), 300, 900);
    id->SetMax(31);
    id->SetTFormat(-5);
    id->SetTickColour("0");
    id->SetValue(16);
    auto* cc = Place(new HSlider(host), 3600, 900);
    cc->SetMax(93);
    cc->SetTFormat(-14);
    cc->SetValue(80);
    AddBoxes(host, 0, 1700, Qt::black);
    return host;
}

QWidget* MakePlainDialogHost() {
    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("Dialog host without pictures"));
    host->setFixedSize(Px(7200), Px(1500));
    host->setAutoFillBackground(true);
    // A widget's palette is changed in a copy and then set again; altering the copy alone would
    // leave the window as it was.
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, QColor(0xd6, 0xd2, 0xc8));
    host->setPalette(palette);

    MakeButton<Button65x25>(host, "Close", 300, 200);
    HoldDown(MakeButton<Button53x21>(host, "Remove", 1400, 230));
    MakeButton<Button49x21>(host, "My info", 2400, 230);
    auto* coloured = MakeButton<Button49x21>(host, "Colour", 3300, 230);
    coloured->SetBackColour("&H8080FF&");
    Caption(host, "-1", 2400, 600, 735, Qt::black);
    Caption(host, "&&H8080FF&&", 3200, 600, 935, Qt::black);

    auto* slider = Place(new HSlider(host), 300, 1000);
    slider->SetMax(31);
    slider->SetTFormat(-5);
    slider->SetTickColour("0");
    slider->SetBackColour("&HD0C0C0&");
    // The two sliders stand at the opposite ends of their ranges, this one at 0 of 31 and the next
    // at 93 of 93.
    slider->SetValue(0);
    auto* top = Place(new HSlider(host), 3600, 1000);
    top->SetMax(93);
    top->SetValue(93);
    return host;
}

} // namespace gallery
