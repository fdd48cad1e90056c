#pragma once
// The window that already shows a file on disk, so that a file opens in one window only.

class QString;

namespace rw {

// Brings forward the main window's document window that shows fileName, under any of
// its names, restoring it when minimised; false when no window shows it.
bool ShowWindowOf(const QString& fileName);

} // namespace rw
