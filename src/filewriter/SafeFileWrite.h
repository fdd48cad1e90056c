#pragma once
// Saving without ever losing the previous file, keeping what the file was. The new
// content goes to a file no one else can open, is flushed to disk, and only then takes
// the target's name: a new file by a link that fails where a file has the name
// meanwhile (where the file system takes neither that nor a rename that fails so, as some
// FUSE file systems, the file is made at its name with O_EXCL), with the mode and access
// list the kernel gives any new file there; a
// replaced one by a rename over it, with the target's owner, group, mode and extended
// attributes. Where a rename would change the file (another owner, a group or
// attributes it can't be given, other hard links, a folder the user may not write), the
// old content is first backed up (see Backups.h) and the new written over the file
// itself, under a lock on it (an open-file-description lock) for the whole write, so that
// such writes of one file follow one another. A replace waits for no lock; a write in
// place waits only while another save writes, and says at once that another program
// uses the file where a reader holds a lock on it. A save whose file was replaced while
// it went on writes nothing over the other's version, and says so.
//
// On failure the file is as it was, or the outcome says where its old content is; no
// work file is left. Links on the path are followed as the kernel's rule for shared
// folders (fs.protected_symlinks) would follow them if every folder that someone besides
// the user and root may write were sticky and open to all: in a folder with a group or
// other write bit (an access list entry that gives write shows there too), a link is
// followed only when this user or root made it. Another user's file in a sticky folder
// that everyone may write is not written (fs.protected_regular).
//
// This header and filewriter/Backups.h are the writer's face; its parts (inner/) are its
// own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

#include "filewriter/FileStamp.h"

namespace rw {

// A link a walk did not follow, as the rule above has it.
struct RefusedLink {
    std::filesystem::path link; // the link itself, as walked
    uid_t owner = 0;            // who made it
    std::filesystem::path to;   // where it leads (from the link's folder, where relative)
};

// Another program's part in a save that failed.
enum class SaveConflict {
    None,
    InUse,    // it holds a lock on the file, which had to be written in place (EAGAIN)
    Replaced, // it put another file at the name while the save went on (ESTALE)
};

// How a save ended: ok, or the error (an errno value) and what became of the old content.
struct SaveOutcome {
    SaveOutcome() = default;
    // Ok where error is 0.
    SaveOutcome(int err, std::filesystem::path saved)
        : ok(!err), error(err), file(std::move(saved)) {}

    bool ok = false;
    int error = 0;
    std::filesystem::path file;             // the file saved, once its links were followed
    bool noBackup = false;                  // written in place, it could not be backed up first
    std::filesystem::path keptAt;           // where the old content is, when it is not in the file
    std::optional<RefusedLink> refusedLink; // why nothing was saved, where a link was refused
    SaveConflict conflict = SaveConflict::None;
    // Ok: the file written, from the descriptor written (what is at the name a moment
    // later may be another's). Replaced: the file the save found, which is no longer there.
    FileStamp stamp;
    explicit operator bool() const { return ok; }
};

// The save of exactly bytes at path. A file this process may not write is refused.
SaveOutcome SaveBytes(const std::string& path, std::span<const uint8_t> bytes);

// The same save with the content of the open file from, from its start, read as it is
// written.
SaveOutcome SaveCopy(int from, const std::string& path);

// A copy of the open file from, from its start, as a new file at path with the group,
// mode and extended attributes of the open file like (from where none is given) from its
// first byte. EEXIST where path is taken, whenever it was taken.
SaveOutcome SaveNewCopy(int from, const std::string& path, int like = -1);

// Where a save of path goes once the links on the way are followed as a save follows
// them; nothing, with errno set, where it goes nowhere (EACCES for a link the rule
// refuses). For those that read the file a save would write.
std::optional<std::filesystem::path> FollowLinks(const std::string& path);

// Where saves keep what must outlive them (the backups of files written in place, the
// names of work files a killed save may leave): folder, when it is a folder of this
// user's own (not another user's home, a link, or below a parent others may change);
// else fallbackName in fallbackBase, a folder users share, or where another user took
// that name, the first fallbackName-XXXXXX there of this user's own. Until it is set,
// and with both empty, saves have no state folder: they back nothing up, so they write
// nothing in place.
void SetSaveStateFolder(const std::string& folder, const std::string& fallbackBase = "",
                        const std::string& fallbackName = "");

} // namespace rw
