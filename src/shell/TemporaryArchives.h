#pragma once
// Where the program's temporary files live (the copies of archives, the settings' private
// copy), so that those of a program that was killed are removed at the next start. Each
// running program has a folder of its own below "rigwright-<uid>" in the temporary folder,
// marked as in use by a lock the program holds until it ends (the kernel drops it when
// the program dies); a folder whose lock can be taken is left over and is removed with
// its files and the folders of its own in it.

#include <string>

#include <QString>

namespace rw {

class TemporaryArchiveFolders {
  public:
    // The folders below shared/name, a folder of the user's own (filewriter/OwnFolder.h),
    // or the user's own shared/name-XXXXXX where another user took that name.
    TemporaryArchiveFolders(std::string shared, std::string name);
    ~TemporaryArchiveFolders();
    TemporaryArchiveFolders(const TemporaryArchiveFolders&) = delete;
    TemporaryArchiveFolders& operator=(const TemporaryArchiveFolders&) = delete;

    // This program's folder, made and locked on the first call; empty when it can't
    // be made safely (no folder of the user's own can be had).
    const std::string& RunFolder();
    // Removes the folders of programs no longer running, with their regular files; a
    // folder that is not the user's own is never touched. Gives the files removed.
    int RemoveLeftovers() const;

  private:
    std::string shared_, name_;
    std::string run_;
    bool made_ = false;
    int lock_ = -1;
};

// This program's folder below the system's temporary folder, made on first use; empty
// where none can be had safely.
QString TemporaryRunFolder();

// The template for a new temporary copy ("<folder>/GT3XXXXXX") in this program's
// folder below the system's temporary folder, or in that folder itself when it can't
// be made.
QString TemporaryArchiveTemplate();

// The start-up clean-up of what killed programs left in the system's temporary folder.
int RemoveLeftoverTemporaryArchives();

} // namespace rw
