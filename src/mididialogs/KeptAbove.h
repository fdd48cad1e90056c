#pragma once
// The dialogs the program keeps above its other windows (the bulk receive and bulk send
// dialogs) make way for modal windows: while one of them is shown, every modal window
// the program opens (a box, a viewer, the editor, a file dialog) is kept above as well,
// so it opens over the kept dialog instead of hidden under it and blocking it.

class QWidget;

namespace rw {

// Keeps dialog above the program's other windows for as long as it lives.
void KeepAbove(QWidget* dialog);

} // namespace rw
