#pragma once
// The box of a save that failed, for every file the program saves and in every window
// that saves one: "File save error", then the save's own words for why (the file, the
// system's reason, what became of its old content), with the exclamation icon and the
// Help button to the page on failed saves. One failure reads the same wherever it
// happened.

#include <QString>

namespace rw {

void ShowSaveFailed(const QString& why);

} // namespace rw
