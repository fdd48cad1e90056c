/*
 * Remembers for the whole process where state may be kept and, at each request, opens a subfolder
 * in the first place that can be had, so a choice that can't be used shows only then, as a
 * descriptor that is not open.
 */
#include "filewriter/StateFolder.h"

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

} // namespace

void SetSaveStateFolder(const std::string& folder, const std::string& fallbackBase,
                        const std::string& fallbackName) {
    Chosen() = {folder, fallbackBase, fallbackName};
}

StateSubfolder OpenStateFolder(const char* name, StateMake make) {
    const FolderMake how =
        make == StateMake::IfMissing ? FolderMake::IfMissing : FolderMake::LookOnly;
    const Places& places = Chosen();
    // Each folder of the way is checked: a folder below another user's is theirs to swap.
    OwnFolder base;
    if (!places.folder.empty()) base = OpenOwnFolder(places.folder, how);
    // Tried when the first folder was set but could not be opened too, not only when it was left
    // empty.
    if (!base.fd.Open() && !places.fallbackName.empty())
        base = OpenOwnFolderIn(places.fallbackBase, places.fallbackName, how);
    if (!base.fd.Open()) return {};
    OwnFolder sub = OpenOwnFolderAt(base, name, how);
    if (!sub.fd.Open()) return {};
    return {std::move(sub.fd), sub.path};
}

} // namespace rw
