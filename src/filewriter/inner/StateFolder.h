#pragma once
// The user's own folder where saves keep what must outlive them: the backups of files
// written in place, and the names of work files a killed save may leave. Only this user
// may open it. What saves once kept in a place they no longer write to (a fallback, or a
// folder that is no longer private) is still read from there. Where it is, is set by
// SetSaveStateFolder (filewriter/SafeFileWrite.h).

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <string>
#include <vector>

#include "filewriter/Descriptor.h"
#include "filewriter/SafeFileWrite.h"

namespace rw {

struct StateSubfolder {
    Descriptor fd; // open for *at calls
    std::filesystem::path path;
};

enum class StateMake { IfMissing, LookOnly };
enum class StateFallback { Allowed, Refused };

// The folder name below the state folder (or, where allowed, its fallback), made when
// first needed (a look-up makes nothing); fd not open when none can be had.
StateSubfolder OpenStateFolder(const char* name, StateMake make = StateMake::IfMissing,
                               StateFallback fallback = StateFallback::Allowed);

// A place where saves may once have kept something in name.
struct StatePlace {
    StateSubfolder folder;
    // Where the place is no longer private (its mode, or a parent others may change):
    // the folder at fault. Nothing new is put there.
    std::string openAt;
    dev_t device = 0;
    ino_t inode = 0;
};

// The folder name in every place saves ever keep it: the state folder and each
// fallback, wherever it is this user's own, private or not. Nothing is made.
std::vector<StatePlace> StateFoldersToRead(const char* name);

// True when place is the folder OpenStateFolder(name) gives now.
bool SamePlace(const StatePlace& place, const StateSubfolder& folder);

} // namespace rw
