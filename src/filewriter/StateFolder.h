#pragma once
// The user's own folder where saves keep what must outlive them: the backups of files
// written in place, and the names of work files a killed save may leave. Only this user
// may open it.

#include <filesystem>
#include <string>

#include "filewriter/Descriptor.h"

namespace rw {

// The state folder; "" for the default, $XDG_STATE_HOME/rigwright (else
// ~/.local/state/rigwright).
void SetSaveStateFolder(const std::string& folder);

struct StateSubfolder {
    Descriptor fd; // open for *at calls
    std::filesystem::path path;
};

enum class StateMake { IfMissing, LookOnly };

// The folder name below the state folder, made when first needed (a look-up makes
// nothing). Where the state folder is not this user's alone (another user's home, a
// link), the same below /var/tmp/rigwright-<uid>; fd not open when neither is.
StateSubfolder OpenStateFolder(const char* name, StateMake make = StateMake::IfMissing);

} // namespace rw
