#include "filewriter/StateFolder.h"

#include <cstdlib>

#include <unistd.h>

#include "filewriter/OwnFolder.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string& Chosen() {
    static std::string folder;
    return folder;
}

fs::path UsersFolder() {
    if (!Chosen().empty()) return Chosen();
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return fs::path(state) / "rigwright";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/") / ".local/state/rigwright";
}

} // namespace

void SetSaveStateFolder(const std::string& folder) {
    Chosen() = folder;
}

StateSubfolder OpenStateFolder(const char* name, StateMake make) {
    const FolderMake how =
        make == StateMake::IfMissing ? FolderMake::IfMissing : FolderMake::LookOnly;
    // Each folder of the way is checked: a folder below another user's is theirs to swap.
    OwnFolder base = OpenOwnFolder(UsersFolder(), how);
    if (!base.fd.Open())
        base = OpenOwnFolderIn("/var/tmp", "rigwright-" + std::to_string(::geteuid()), how);
    OwnFolder sub = OpenOwnFolderAt(base, name, how);
    if (!sub.fd.Open()) return {};
    return {std::move(sub.fd), sub.path};
}

} // namespace rw
