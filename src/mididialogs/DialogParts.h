#pragma once
// The pieces the MIDI dialogs are laid out from, each placed in twips on its dialog:
// labels, filled boxes, the unit's Parameter-button triangle and the skinned buttons.

#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace rw {

class Button65x25;

// A black label on a transparent ground; with a width it wraps words within it.
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top, int width = 0,
                   int height = 0);
// A filled box (transparent for an outline), with a one-pixel border when border is valid.
QFrame* PlaceBox(QWidget* parent, const QRect& twips, const QColor& fill,
                 const QColor& border = QColor());
// The unit's Parameter button: a black right-pointing triangle, 8 x 8 pixels stretched
// over 120 x 120 twips.
QLabel* PlaceTriangle(QWidget* parent, int left, int top);
Button65x25* PlaceButton(QWidget* parent, const QString& text, int left, int top);

// A dialog's instructions, placed line by line from the top: each line at its designed
// place, or lower where the line above reaches down to it (a line the desktop's font
// wraps), with the lines after it.
class InstructionLines {
  public:
    explicit InstructionLines(QWidget* dialog) : dialog_(dialog) {}
    // A line of words, wrapped within width twips when given.
    QLabel* Line(const QString& text, int left, int top, int width = 0);
    // A line with the unit's Parameter-button glyph between two of its words: the glyph
    // stands a few pixels after the words before it, wherever the font ends them, and
    // the rest of the line as far after it; glyphTop in twips as designed for the line.
    void GlyphLine(const QString& before, const QString& after, int left, int top, int glyphTop);

  private:
    // Pixels the line designed at top moves down to clear the line above.
    int Shift(int top) const;
    void Below(const QLabel* line);

    QWidget* dialog_;
    int bottom_ = -1; // the last pixel row of the lines so far
};

// The frame of the three dialogs: a fixed size in twips, a title bar with only a close
// box, no entry in the taskbar, the small font the layout is made for, centred on the
// owner, and, unless modal, on top. Called before the dialog's controls are made.
void SetUpDialog(QWidget* dialog, const QString& title, int widthTwips, int heightTwips,
                 bool topmost);
// left = owner's left + (owner's width - dialog width) / 2, top likewise.
void CentreOnOwner(QWidget* dialog);

} // namespace rw
