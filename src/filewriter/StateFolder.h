#pragma once
// The user's own folder where saves keep what must outlive them: the backups of files
// written in place, and the names of work files a killed save may leave. Only this user
// may open it.

#include <filesystem>
#include <string>

#include "filewriter/Descriptor.h"

namespace rw {

// Where the state folder is: folder, when it is a folder of this user's own
// (filewriter/OwnFolder.h: not another user's home, a link, or below a parent others may
// change); else fallbackName in fallbackBase, a folder users share, or where another
// user took that name, the first fallbackName-XXXXXX there of this user's own. Until it
// is set, and with both empty, saves have no state folder: they back nothing up, so they
// write nothing in place.
void SetSaveStateFolder(const std::string& folder, const std::string& fallbackBase = "",
                        const std::string& fallbackName = "");

struct StateSubfolder {
    Descriptor fd; // open for *at calls
    std::filesystem::path path;
};

enum class StateMake { IfMissing, LookOnly };

// The folder name below the state folder, made when first needed (a look-up makes
// nothing); fd not open when none can be had.
StateSubfolder OpenStateFolder(const char* name, StateMake make = StateMake::IfMissing);

} // namespace rw
