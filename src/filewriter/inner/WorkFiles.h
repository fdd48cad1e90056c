#pragma once
// The files a save makes on its way to a name, and the list that lets a later save remove
// what a killed one left. A work file is written unnamed (O_TMPFILE) where the file
// system and the process allow; else under a hidden random name beside its target, made
// with O_EXCL and listed in the state folder before it is made. Where no name can be
// given by a call that fails on a name that is there (no rename flags, no hard links: some
// FUSE file systems), a new file is made at its very name with O_EXCL and listed until
// it is whole. Nothing the list does not name is ever removed, and a name is removed only
// while it is the very file the save made.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <string>

#include <sys/types.h>

#include "filewriter/Descriptor.h"
#include "filewriter/inner/StateFolder.h"

namespace rw {

// How a work file comes to its name, each tried where the one before is not taken here.
enum class Naming {
    Unnamed, // O_TMPFILE, then a link that fails on a name that is there
    Hidden,  // a hidden name, then a rename that fails on a name that is there, else a link
    AtName,  // made at the name itself with O_EXCL: there is no old content to lose
};

// A file the save makes in a folder held open, private while it is written; its name,
// while it has one and is not yet the file's, and its entry in the list go with it.
class WorkFile {
  public:
    WorkFile(int folder, std::filesystem::path folderPath);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int Fd() const { return fd_.Get(); }

    // Makes the file to be named name: unnamed with mode (which the umask and the folder's
    // default access list then shape as for any new file), under a hidden name with named,
    // or at name itself with mode. False with errno set; ENOLINK where naming is not taken
    // here.
    bool Create(Naming naming, const std::string& name, mode_t mode, mode_t named = 0600);

    // Gives the file the name to in its folder: a new name, failing with EEXIST when a
    // file has it meanwhile, or (replace) over the file there. False with errno set;
    // ENOLINK where the file system takes no way of giving a new name that this file was
    // made for (the next way is to be tried).
    bool Place(const std::string& to, bool replace);

  private:
    bool AddEntry(const char* prefix, const std::string& name, const std::string& identity);
    void DropEntry();
    // Removes the name while it is still this file's.
    void RemoveName();

    Descriptor fd_;
    Naming naming_ = Naming::Unnamed;
    int folder_; // held by the caller while this lives
    std::filesystem::path folderPath_;
    std::string name_; // its name in the folder while that is not yet the file's own
    // Its entry in the list, locked from before it is named until it goes.
    StateSubfolder entries_;
    Descriptor entry_;
    std::string entryName_;
};

// Removes the work files killed saves left: a file the list names is removed only while
// it is the very file that save made (by device and inode), this user's, and no running
// save holds its entry.
void RemoveLeftovers();

} // namespace rw
