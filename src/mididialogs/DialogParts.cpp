/*
 * Builds dialog controls from positions given in twips, converting them to pixels as each control
 * is placed. SetUpDialog comes first, because the font it sets on the dialog is what labels made
 * afterwards measure themselves with. InstructionLines places its labels through PlaceLabel and
 * then pushes them down as needed. It carries one piece of state between calls, the lowest pixel
 * row reached, so lines must be added from top to bottom.
 */
#include "mididialogs/DialogParts.h"

#include <algorithm>

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "controls/SkinButton.h"
#include "mididialogs/KeptAbove.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"

namespace rw {

QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (width > 0) {
        label->setWordWrap(true);
        label->setFixedWidth(TwipsToPixelsX(width));
    }
    // Runs after the width is fixed, so the height it finds is that of the wrapped text; a given
    // height then replaces it.
    label->adjustSize();
    if (height > 0) label->setFixedHeight(TwipsToPixelsY(height));
    label->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    return label;
}

QFrame* PlaceBox(QWidget* parent, const QRect& twips, const QColor& fill, const QColor& border) {
    auto* box = new QFrame(parent);
    box->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    const QString ground = fill.alpha() == 0 ? QString("transparent") : fill.name();
    QString style = QString("QFrame { background-color: %1;").arg(ground);
    style += border.isValid() ? QString(" border: 1px solid %1; }").arg(border.name())
                              : QString(" border: none; }");
    box->setStyleSheet(style);
    // Sends the box behind its siblings, so that it doesn't cover labels already made on the same
    // parent.
    box->lower();
    return box;
}

QLabel* PlaceTriangle(QWidget* parent, int left, int top) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    {
        // The painter has to end before the pixmap is handed to the label, hence the inner scope.
        QPainter p(&pixmap);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(1, 0), QPoint(7, 4), QPoint(1, 8)}));
    }
    auto* image = new QLabel(parent);
    image->setGeometry(TwipsRect(left, top, 120, 120));
    image->setScaledContents(true);
    image->setPixmap(pixmap);
    image->setAttribute(Qt::WA_TranslucentBackground);
    return image;
}

Button65x25* PlaceButton(QWidget* parent, const QString& text, int left, int top) {
    auto* button = new Button65x25(parent);
    button->SetButtonText(text);
    button->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    return button;
}

QLabel* InstructionLines::Line(const QString& text, int left, int top, int width) {
    QLabel* line = PlaceLabel(dialog_, text, left, top, width);
    // Shift has to be read before Below records this line, or the line would be pushed down by its
    // own height.
    line->move(line->x(), line->y() + Shift(top));
    Below(line);
    return line;
}

void InstructionLines::GlyphLine(const QString& before, const QString& after, int left, int top,
                                 int glyphTop) {
    constexpr int Gap = 4; // pixels each side of the glyph
    const int shift = Shift(top);
    QLabel* words = PlaceLabel(dialog_, before, left, top);
    words->move(words->x(), words->y() + shift);
    QLabel* glyph = PlaceTriangle(dialog_, 0, glyphTop);
    // QRect::right() is the last column inside the rectangle, so + 1 gives the first free column
    // and Gap then follows it.
    glyph->move(words->geometry().right() + 1 + Gap, glyph->y() + shift);
    QLabel* rest = PlaceLabel(dialog_, after, left, top);
    rest->move(glyph->geometry().right() + 1 + Gap, rest->y() + shift);
    Below(words);
}

int InstructionLines::Shift(int top) const {
    // With bottom_ at 40 and a line designed for pixel row 35, the shift is 41 - 35 = 6; designed
    // for row 50, it stays where it is. The initial -1 gives no shift for a first line at row 0 or
    // lower.
    return std::max(0, bottom_ + 1 - TwipsToPixelsY(top));
}

void InstructionLines::Below(const QLabel* line) {
    bottom_ = std::max(bottom_, line->geometry().bottom());
}

void SetUpDialog(QWidget* dialog, const QString& title, int widthTwips, int heightTwips,
                 bool topmost) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Must follow setWindowFlags, which replaces the whole set of flags and would drop the
    // stay-on-top flag added here.
    if (topmost) KeepAbove(dialog);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(ProgramIcon());
    dialog->setFixedSize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
    // The layout in twips is made for a small sans serif of 8.25 points at 96 dpi.
    QFont small = dialog->font();
    small.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans Condensed"});
    // 8.25 points x 96 / 72 = 11 pixels; a size in pixels doesn't change with the desktop's dpi.
    small.setPixelSize(11);
    dialog->setFont(small);
    // Needs the fixed size set above, since the centring uses the dialog's width and height.
    CentreOnOwner(dialog);
}

void CentreOnOwner(QWidget* dialog) {
    const QWidget* owner = dialog->parentWidget();
    if (!owner) return;
    const QRect o = owner->frameGeometry();
    // An owner at left 100 and 800 wide puts a dialog 300 wide at 100 + 500 / 2 = 350.
    dialog->move(o.left() + (o.width() - dialog->width()) / 2,
                 o.top() + (o.height() - dialog->height()) / 2);
}

} // namespace rw
