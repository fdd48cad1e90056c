#pragma once
// The text window's wrapping: the text cut into lines at every CR LF (a lone CR or LF
// does not cut), each line broken at its last blank or tab within the width, or cut
// hard where it has none, joined again with CR LF.

#include <QString>

namespace rw {

// width is in characters; below 1 it counts as 1, so every display line holds at
// least one character and the wrap always ends.
QString WrapText(const QString& text, int width);

} // namespace rw
