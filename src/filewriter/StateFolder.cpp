#include "filewriter/StateFolder.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The folder, made where it is missing when make says so, when it is this user's and no
// one else's.
Descriptor OpenOwn(const fs::path& folder, StateMake make) {
    std::error_code ec;
    if (make == StateMake::IfMissing) fs::create_directories(folder, ec);
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Open() && (::fstat(fd.Get(), &st) != 0 || st.st_uid != ::geteuid() ||
                      ((st.st_mode & 077) && ::fchmod(fd.Get(), 0700) != 0)))
        fd.Reset();
    return fd;
}

} // namespace

void SetSaveStateFolder(const std::string& folder) {
    Chosen() = folder;
}

StateSubfolder OpenStateFolder(const char* name, StateMake make) {
    for (const fs::path& base :
         {UsersFolder(), fs::path("/var/tmp/rigwright-" + std::to_string(::geteuid()))}) {
        // The base too: a subfolder of another user's folder is theirs to swap.
        if (!OpenOwn(base, make).Open()) continue;
        StateSubfolder sub{OpenOwn(base / name, make), base / name};
        if (sub.fd.Open()) return sub;
    }
    return {};
}

} // namespace rw
