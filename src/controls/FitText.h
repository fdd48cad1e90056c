#pragma once
// Texts that must fit a fixed box at whatever font the desktop gives: the font is made
// smaller, a pixel at a time, until the text fits the width.

#include <QFont>
#include <QString>

class QLabel;

namespace rw {

// The small sans serif the librarian's windows and dialogs are laid out for (8.25 points at 96
// dpi), in the first of its families the desktop has.
QFont DesignFont(const QFont& base);

// base, or a smaller size of it, at which text is no wider than width pixels; never
// below 6 pixels.
QFont FittingFont(const QFont& base, const QString& text, int width);

// Sets text on a label whose font follows its parent's, at the size that fits.
void SetFittingText(QLabel* label, const QString& text);

// The pixels a box keeps free beside its text (border and a little air).
constexpr int FitMargin = 4;

} // namespace rw
