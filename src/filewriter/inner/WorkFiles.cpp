#include "filewriter/inner/WorkFiles.h"

#include <cerrno>
#include <ctime>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FollowLinks.h"
#include "filewriter/inner/SystemCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kListFolder = "work";
// The entries of hidden work files, and of new files made at their very names.
constexpr const char* kHiddenEntry = "work-";
constexpr const char* kAtNameEntry = "at-";
// An entry still empty this long after it was made is one a killed save left: a save
// fills its entry at once.
constexpr time_t kEmptyEntryAge = 60;

// An entry holds the work file's path and, once it is known, its device and inode, each
// ended by a NUL, which no path holds.
std::string Field(const std::string& text) {
    return text + '\0';
}

std::string Identity(const struct stat& st) {
    return Field(std::to_string(st.st_dev)) + Field(std::to_string(st.st_ino));
}

// A call the file system does not take at all, as against one that failed here.
bool NotTaken(int err) {
    return err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS;
}

std::vector<std::string> Fields(int fd) {
    std::string bytes(8192, '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? std::size_t(n) : 0);
    std::vector<std::string> out;
    for (std::size_t at = 0, nul; (nul = bytes.find('\0', at)) != std::string::npos; at = nul + 1)
        out.push_back(bytes.substr(at, nul - at));
    return out;
}

// Removes the file an entry names, when it is still the file its save made. Killed
// before it knew the file's identity, the save had not written to it: an empty hidden
// file goes, and a file at a name of the user's is left to the user.
void RemoveListed(const std::vector<std::string>& fields, bool atName) {
    if (fields.empty() || (atName && fields.size() < 3)) return;
    const std::optional<Place> place = WalkTo(fields[0]);
    struct stat st {};
    const Descriptor file =
        place ? OpenOwnPlainFile(place->folder.Get(), place->name.c_str(), O_RDONLY, st)
              : Descriptor();
    const bool made = fields.size() >= 3 ? std::to_string(st.st_dev) == fields[1] &&
                                               std::to_string(st.st_ino) == fields[2]
                                         : st.st_size == 0;
    if (file.Open() && made) ::unlinkat(place->folder.Get(), place->name.c_str(), 0);
}

// A hidden name of its own beside the file named target, short enough for any target's
// name.
std::string NameBeside(const std::string& target) {
    return "." + target.substr(0, 200) + "." + RandomHex();
}

} // namespace

WorkFile::WorkFile(int folder, fs::path folderPath)
    : folder_(folder), folderPath_(std::move(folderPath)) {}

WorkFile::~WorkFile() {
    const int err = errno;
    RemoveName();
    // A name that could not be removed stays listed, for a later save to remove.
    if (name_.empty()) DropEntry();
    errno = err;
}

bool WorkFile::Create(Naming naming, const std::string& name, mode_t mode, mode_t named) {
    naming_ = naming;
    if (naming == Naming::Unnamed) {
        fd_ = Descriptor(Sys().OpenAt(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (!fd_.Open() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            errno = ENOLINK;
        return fd_.Open();
    }
    // Listed before it is made, and known by its identity before it holds a byte.
    const bool atName = naming == Naming::AtName;
    const std::string made = atName ? name : NameBeside(name);
    if (!AddEntry(atName ? kAtNameEntry : kHiddenEntry, made, "")) return false;
    fd_ = Descriptor(Sys().OpenAt(folder_, made.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  atName ? mode : named));
    if (!fd_.Open()) return false;
    name_ = made;
    struct stat st {};
    return ::fstat(fd_.Get(), &st) == 0 && (!entry_.Open() || WriteAll(entry_.Get(), Identity(st)));
}

bool WorkFile::Place(const std::string& to, bool replace) {
    if (naming_ == Naming::AtName) {
        // Made at its name: it is whole there now.
        name_.clear();
        DropEntry();
        return true;
    }
    if (name_.empty()) {
        // A new name is taken by the link itself, which fails on a name that is there.
        const std::string name = replace ? NameBeside(to) : to;
        struct stat st {};
        if (replace &&
            (::fstat(fd_.Get(), &st) != 0 || !AddEntry(kHiddenEntry, name, Identity(st))))
            return false;
        if (Sys().LinkUnnamed(fd_.Get(), folder_, name.c_str()) != 0) {
            if (errno == ENOENT || errno == EPERM || NotTaken(errno)) errno = ENOLINK;
            return false;
        }
        if (!replace) return true;
        name_ = name;
    }
    if (Sys().Rename(folder_, name_.c_str(), folder_, to.c_str(), replace ? 0 : RENAME_NOREPLACE) ==
        0) {
        name_.clear();
        DropEntry();
        return true;
    }
    // A file system that takes no rename flags (FUSE: EINVAL) may still take a link,
    // which fails on a name that is there as well.
    if (replace || (errno != EINVAL && !NotTaken(errno))) return false;
    if (Sys().Link(folder_, name_.c_str(), folder_, to.c_str()) != 0) {
        if (errno == EPERM || errno == EMLINK || NotTaken(errno)) errno = ENOLINK;
        return false;
    }
    RemoveName();
    if (name_.empty()) DropEntry();
    return true;
}

// Lists the file to be named name with what is known of it, locked before anyone can see
// the entry where the state folder takes unnamed files. Without a state folder the file
// goes unlisted.
bool WorkFile::AddEntry(const char* prefix, const std::string& name, const std::string& identity) {
    entries_ = OpenStateFolder(kListFolder);
    if (!entries_.fd.Open()) return true;
    const std::string entryName = prefix + RandomHex();
    const std::string text = Field((folderPath_ / name).string()) + identity;
    const int dir = entries_.fd.Get();
    // Named only once it is locked and whole, where the folder takes unnamed files.
    entry_ = Descriptor(Sys().OpenAt(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (entry_.Open() && ::flock(entry_.Get(), LOCK_EX | LOCK_NB) == 0 &&
        WriteAll(entry_.Get(), text) &&
        Sys().LinkUnnamed(entry_.Get(), dir, entryName.c_str()) == 0) {
        entryName_ = entryName;
        return true;
    }
    // Made empty, then locked and filled: a clean-up passes over an empty entry.
    entry_ = Descriptor(Sys().OpenAt(dir, entryName.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!entry_.Open()) return false;
    entryName_ = entryName;
    return ::flock(entry_.Get(), LOCK_EX | LOCK_NB) == 0 && WriteAll(entry_.Get(), text);
}

void WorkFile::DropEntry() {
    if (!entryName_.empty()) ::unlinkat(entries_.fd.Get(), entryName_.c_str(), 0);
    entryName_.clear();
    entry_ = Descriptor();
}

// Whoever could have put another file at the name meanwhile may remove that file too: the
// look before the removal keeps only the writer's own mistakes away.
void WorkFile::RemoveName() {
    struct stat at {
    }, mine{};
    if (name_.empty() || ::fstat(fd_.Get(), &mine) != 0 ||
        ::fstatat(folder_, name_.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0 ||
        at.st_dev != mine.st_dev || at.st_ino != mine.st_ino ||
        ::unlinkat(folder_, name_.c_str(), 0) == 0)
        name_.clear();
}

void RemoveLeftovers() {
    const StateSubfolder entries = OpenStateFolder(kListFolder, StateMake::LookOnly);
    if (!entries.fd.Open()) return;
    DIR* dir = ::fdopendir(::dup(entries.fd.Get()));
    if (!dir) return;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name(d->d_name);
        const bool atName = name.starts_with(kAtNameEntry);
        if (!atName && !name.starts_with(kHiddenEntry)) continue;
        struct stat st {};
        const Descriptor entry = OpenOwnPlainFile(entries.fd.Get(), d->d_name, O_RDONLY, st);
        // A running save holds its entry locked; one being made is empty for a moment.
        if (!entry.Open() || ::flock(entry.Get(), LOCK_EX | LOCK_NB) != 0 ||
            (st.st_size == 0 && st.st_mtime > ::time(nullptr) - kEmptyEntryAge))
            continue;
        RemoveListed(Fields(entry.Get()), atName);
        ::unlinkat(entries.fd.Get(), d->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace rw
