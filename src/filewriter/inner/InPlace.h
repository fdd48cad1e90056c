#pragma once
// The last step of a save: where no file of its own could take the target's place, the
// new content written over the target itself, under a backup of its old content and the
// new (see filewriter/Backups.h). A failure puts the old content back, or says where it
// is.

#include "filewriter/inner/Inside.h"

#include <optional>

#include "filewriter/SafeFileWrite.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FollowLinks.h"

namespace rw {

// Writes what fill writes over the file at fd from its start, and ends the file there,
// on disk. A file of that length already is not cut (FAT through FUSE refuses that).
bool FillFromStart(int fd, const Fill& fill);

// The outcome of a save of the target that LockTarget's err ended (EAGAIN, ESTALE).
SaveOutcome Conflicted(int err, const Target& target);

// The end of a save of the target: where no file of its own took the target's place
// (written empty), the new content written over the target itself, under a backup of
// its old content and the new (where the file is torn by an earlier save already, that
// save's backup, whose old content is the only whole copy), once the target is locked
// and the name still leads to it (see LockTarget). Where one did, its outcome, with the
// backups of the file it replaced ended.
SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written);

} // namespace rw
