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
// nothing). Where the state folder is not a folder of this user's own (filewriter/
// OwnFolder.h: another user's home, a link, a parent others may change), the same below
// /var/tmp/rigwright-<uid>, or where another user took that name, below the first
// /var/tmp/rigwright-<uid>-XXXXXX of this user's own; fd not open when none can be had.
StateSubfolder OpenStateFolder(const char* name, StateMake make = StateMake::IfMissing);

} // namespace rw
