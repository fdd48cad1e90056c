#pragma once
// The unsaved marker the document windows show while their document exists only in
// memory or has unsaved changes: a small floppy disk with a red corner.

#include <QPixmap>

namespace rw {

QPixmap SaveFlagPicture(int size);

} // namespace rw
