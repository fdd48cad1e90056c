#pragma once
// What every save of the running program relies on, set once at start-up.

#include <QString>

namespace rw {

// The program's own folder for state that is neither settings nor data:
// $XDG_STATE_HOME (else ~/.local/state), then the organisation's and the program's names.
QString StateFolder();

// A write past the file size limit of the process fails with EFBIG, so a save says
// "File too large" and keeps the old file instead of the program being ended by the
// signal; and saves keep their record, and old content that has no room beside its
// file, in the state folder.
void PrepareSaves();

} // namespace rw
