#pragma once
// The window that already shows a file on disk, so that a file is held by one window
// only: opening it again brings that window forward, and a save of another window over
// it asks first and leaves the file to the window that saved.

class QString;
class QWidget;

namespace rw {

// Brings forward the main window's document window that shows fileName, under any of
// its names, restoring it when minimised; false when no window shows it.
bool ShowWindowOf(const QString& fileName);

// Before a save of window saving over path: where another window shows that file, the
// user is told which and asked; true when the save may go on.
bool MayWriteOverShownFile(const QString& path, const QWidget* saving);

// After window saving wrote path: every other window that showed that file lets go of
// it, so that none of them takes the file for its own.
void LeaveFileTo(const QString& path, const QWidget* saving);

} // namespace rw
