#pragma once
// The file a path names, found as the kernel finds it for this user with its rules for
// shared folders on, whatever the system's settings, and with the link rule taken to
// every folder others may write: each folder of the path is opened and held in turn,
// never through a link the rule refuses (in a folder with a group or other write bit, a
// link is followed only when it is this user's or root's), and an existing file in a
// sticky folder that everyone may write is written only when it is this user's or the
// folder owner's (fs.protected_regular). The file a save or a Restore writes is opened
// and locked here too.

#include "filewriter/inner/Inside.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "filewriter/Descriptor.h"
#include "filewriter/SafeFileWrite.h"

namespace rw {

// Where a path leads once its links are followed: the folder, held open (O_PATH), and
// the name in it, which need not be there yet.
struct Place {
    Descriptor folder;
    struct stat folderStat {};
    std::string name;
    std::filesystem::path path; // folder/name as a path, for messages and readers
};

enum class LastLink { Follow, Keep };

// The place path names. Nothing, with errno set, for a link the rule refuses (EACCES,
// with refused, when given, saying which), links in a ring (ELOOP) or a folder of the
// path that is missing or not a folder. A link at the last name is followed unless last
// says to keep it: the place is then the link's own.
std::optional<Place> WalkTo(const std::string& path, RefusedLink* refused = nullptr,
                            LastLink last = LastLink::Follow);

// The file a save writes, as it stood when it was opened.
struct Target {
    std::string asked; // the path the save was asked for, links and all
    Place place;
    Descriptor file; // open for reading and writing; not open where none is there
    struct stat old {};
    int64_t links = 0;                  // its names, asked of the file system itself
    int error = 0;                      // an errno value, where the target can't be written
    std::optional<RefusedLink> refused; // the link that error EACCES is for, where it is one
};

// The target at path, when it is there and a plain file that this user may write there
// under the rule for sticky folders (EACCES where not); file not open and error 0 where
// there is none. A file removed between the walk and the open is looked up again (ESTALE
// where it is again and again). No lock is taken: a save that replaces the file waits for
// no one.
Target OpenTarget(const std::string& path);

// Whether the path the target was asked for still leads to the file it found.
bool StillAt(const Target& target);

// Locks the whole target (an open-file-description write lock, held while the file
// lives) for a write over the file itself, so that such writes of one file follow one
// another: 0 once it holds the lock and the path still leads to the file; ESTALE where
// another file has taken the name meanwhile (or none has it); EAGAIN at once where a
// reader holds a lock (she may hold it as long as she likes), and where another save's
// write holds it past the patience the system calls give.
int LockTarget(const Target& target);

} // namespace rw
