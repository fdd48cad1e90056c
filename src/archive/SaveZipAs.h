#pragma once
// Saving an archive window's archive under a name the user chooses.

#include <QString>

class QWidget;

#include "shell/PathHelpers.h"
#include "zipread/Unzip.h"

namespace rw {

// Asks where to save an archive, starting from the given name; nothing on Cancel. The
// archive save dialog unless another chooser is set (an empty one brings it back).
void SetZipFileChooser(TextFileChooser chooser);

// Asks for a path in the archive save dialog, starting with newName, and puts the
// archive listed there, copied from the file it was listed from (archive.ListedFile()),
// through the file writer of every save (WriteFileSafely): a failure leaves any file
// there as it was, and a saved file keeps its owner and links. The dialog lets other
// programs run, so the archive is checked after it: one no longer as listed at oldName
// is refused with a word and nothing is written. Choosing the archive's own file changes
// nothing on disk. A file another window than saving holds is written over only when
// the user agrees, and that window then lets go of it. With removeOld, the file at oldName
// (a temporary copy) is deleted once the new one is in place. On success both names become
// the chosen path. False on Cancel, and on a refusal or a failure after its "File save
// error" box.
bool SaveZipAs(const cUnzip& archive, QString& oldName, QString& newName, bool removeOld,
               const QWidget* saving = nullptr);

} // namespace rw
