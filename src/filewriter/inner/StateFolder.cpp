/*
 * Keeps where saves put their state and opens it, for writing or for reading back.
 * SetSaveStateFolder must run first: both look-ups read the strings it stores at each call, and
 * with none set they find nothing. Writing gets one folder, the first base that opens; reading
 * gets a list, the chosen folder first, then the fallback and its alternatives.
 */
#include "filewriter/inner/StateFolder.h"

#include <sys/stat.h>

#include "filewriter/OwnFolder.h"

namespace rw {
namespace {

struct Places {
    std::string folder, fallbackBase, fallbackName;
};

Places& Chosen() {
    static Places places;
    return places;
}

// name below base, a place read from: the user's own, private or not.
void AddPlace(const OwnFolder& base, const char* name, std::vector<StatePlace>& places) {
    OwnFolder sub = OpenOwnFolderAtToRead(base, name);
    struct stat st {};
    if (!sub.fd.Open() || ::fstat(sub.fd.Get(), &st) != 0) return;
    // Two of the paths may lead to one folder; compared by device and inode, it is listed once, so
    // its backups are not visited twice.
    for (const StatePlace& known : places)
        if (known.device == st.st_dev && known.inode == st.st_ino) return;
    StatePlace place;
    // Empty means private: a torn file's backup is then used where it lies if SamePlace also
    // holds, and is copied otherwise.
    place.openAt = sub.fault == FolderFault::None ? std::string() : sub.faultAt;
    place.device = st.st_dev;
    place.inode = st.st_ino;
    // Held open, the folder keeps its inode number from being reused, so SamePlace can rely on it
    // later.
    place.folder = {std::move(sub.fd), sub.path};
    places.push_back(std::move(place));
}

} // namespace

void SetSaveStateFolder(const std::string& folder, const std::string& fallbackBase,
                        const std::string& fallbackName) {
    Chosen() = {folder, fallbackBase, fallbackName};
}

StateSubfolder OpenStateFolder(const char* name, StateMake make, StateFallback fallback) {
    const FolderMake how =
        make == StateMake::IfMissing ? FolderMake::IfMissing : FolderMake::LookOnly;
    const Places& places = Chosen();
    // Each folder of the way is checked: a folder below another user's is theirs to swap.
    OwnFolder base;
    if (!places.folder.empty()) base = OpenOwnFolder(places.folder, how);
    // Also reached when a chosen folder is set but can't be opened.
    if (!base.fd.Open() && fallback == StateFallback::Allowed && !places.fallbackName.empty())
        base = OpenOwnFolderIn(places.fallbackBase, places.fallbackName, how);
    if (!base.fd.Open()) return {};
    OwnFolder sub = OpenOwnFolderAt(base, name, how);
    // The fallback is not tried here: it stands in for a missing base, not for a missing
    // subfolder.
    if (!sub.fd.Open()) return {};
    return {std::move(sub.fd), sub.path};
}

std::vector<StatePlace> StateFoldersToRead(const char* name) {
    const Places& chosen = Chosen();
    std::vector<StatePlace> places;
    if (!chosen.folder.empty()) AddPlace(OpenOwnFolderToRead(chosen.folder), name, places);
    if (chosen.fallbackName.empty()) return places;
    const std::string base = chosen.fallbackBase + "/";
    AddPlace(OpenOwnFolderToRead(base + chosen.fallbackName), name, places);
    for (const std::string& other : OwnAlternativesToRead(chosen.fallbackBase, chosen.fallbackName))
        AddPlace(OpenOwnFolderToRead(base + other), name, places);
    return places;
}

bool SamePlace(const StatePlace& place, const StateSubfolder& folder) {
    struct stat st {};
    return folder.fd.Open() && ::fstat(folder.fd.Get(), &st) == 0 && st.st_dev == place.device &&
           st.st_ino == place.inode;
}

} // namespace rw
