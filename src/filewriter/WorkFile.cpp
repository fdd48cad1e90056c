#include "filewriter/WorkFile.h"

#include <cerrno>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/SystemCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryPrefix = "work-";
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

bool Append(int fd, const std::string& text) {
    return WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Lists the file to be named name in work's folder with what is known of it, locked
// before anyone can see the entry where the state folder takes unnamed files. Without a
// state folder the file goes unlisted.
bool AddEntry(WorkFile& work, const std::string& name, const std::string& identity) {
    work.entries = OpenStateFolder("work");
    if (!work.entries.fd.Open()) return true;
    const std::string entryName = kEntryPrefix + RandomHex();
    const std::string text = Field((work.folderPath / name).string()) + identity;
    const int dir = work.entries.fd.Get();
    // Named only once it is locked and whole, where the folder takes unnamed files.
    work.entry.Reset(Sys().OpenAt(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (work.entry.Open() && ::flock(work.entry.Get(), LOCK_EX | LOCK_NB) == 0 &&
        Append(work.entry.Get(), text) &&
        Sys().LinkUnnamed(work.entry.Get(), dir, entryName.c_str()) == 0) {
        work.entryName = entryName;
        return true;
    }
    work.entry.Reset(Sys().OpenAt(dir, entryName.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!work.entry.Open()) return false;
    work.entryName = entryName;
    return ::flock(work.entry.Get(), LOCK_EX | LOCK_NB) == 0 && Append(work.entry.Get(), text);
}

void DropEntry(WorkFile& work) {
    if (!work.entryName.empty()) ::unlinkat(work.entries.fd.Get(), work.entryName.c_str(), 0);
    work.entryName.clear();
    work.entry.Reset();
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

// Removes the file an entry names, when it is still the file its save made.
void RemoveListed(const std::vector<std::string>& fields) {
    if (fields.empty()) return;
    const std::optional<Place> place = WalkTo(fields[0]);
    struct stat st {};
    const Descriptor file =
        place ? OpenOwnPlainFile(place->folder.Get(), place->name.c_str(), O_RDONLY, st)
              : Descriptor();
    // Killed before it knew the file's identity, the save had not written to it.
    const bool made = fields.size() >= 3 ? std::to_string(st.st_dev) == fields[1] &&
                                               std::to_string(st.st_ino) == fields[2]
                                         : st.st_size == 0;
    if (file.Open() && made) ::unlinkat(place->folder.Get(), place->name.c_str(), 0);
}

// A named file made with O_EXCL, listed before it is made and known by its identity
// before it holds a byte.
bool CreateNamed(WorkFile& work, const std::string& hint, mode_t mode) {
    if (!AddEntry(work, hint, "")) return false;
    work.fd.Reset(Sys().OpenAt(work.folder, hint.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!work.fd.Open()) return false;
    work.name = hint;
    struct stat st {};
    return ::fstat(work.fd.Get(), &st) == 0 &&
           (!work.entry.Open() || Append(work.entry.Get(), Identity(st)));
}

} // namespace

WorkFile CreateWorkFile(int folder, const fs::path& folderPath, const std::string& hint,
                        mode_t mode, Unnamed unnamed) {
    WorkFile work;
    work.folder = folder;
    work.folderPath = folderPath;
    if (unnamed == Unnamed::Allowed) {
        work.fd.Reset(Sys().OpenAt(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (work.fd.Open() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return work;
    }
    if (!CreateNamed(work, hint, 0600)) {
        const int err = errno;
        DropWorkFile(work);
        errno = err;
    }
    return work;
}

WorkFile CreateNamedWorkFile(int folder, const fs::path& folderPath, const std::string& name,
                             mode_t mode) {
    WorkFile work;
    work.folder = folder;
    work.folderPath = folderPath;
    if (!CreateNamed(work, name, mode)) {
        const int err = errno;
        DropWorkFile(work);
        errno = err;
    }
    return work;
}

bool PlaceWorkFile(WorkFile& work, const std::string& to, bool replace) {
    if (work.name.empty()) {
        // A new name is taken by the link itself, which fails on a name that is there.
        const std::string name = replace ? NameBeside(to) : to;
        if (replace) {
            struct stat st {};
            if (::fstat(work.fd.Get(), &st) != 0 || !AddEntry(work, name, Identity(st)))
                return false;
        }
        if (Sys().LinkUnnamed(work.fd.Get(), work.folder, name.c_str()) != 0) {
            if (errno == ENOENT || errno == EPERM) errno = ENOLINK;
            return false;
        }
        if (!replace) return true;
        work.name = name;
    }
    if (Sys().Rename(work.folder, work.name.c_str(), work.folder, to.c_str(),
                     replace ? 0 : RENAME_NOREPLACE) != 0)
        return false;
    work.name.clear();
    DropEntry(work);
    return true;
}

std::string NameBeside(const std::string& target) {
    return "." + target.substr(0, 200) + "." + RandomHex();
}

void DropWorkFile(WorkFile& work) {
    if (!work.name.empty()) ::unlinkat(work.folder, work.name.c_str(), 0);
    work.name.clear();
    DropEntry(work);
    work.fd.Reset();
}

void RemoveLeftovers() {
    const StateSubfolder entries = OpenStateFolder("work", StateMake::LookOnly);
    if (!entries.fd.Open()) return;
    DIR* dir = ::fdopendir(::dup(entries.fd.Get()));
    if (!dir) return;
    while (const dirent* d = ::readdir(dir)) {
        if (!std::string_view(d->d_name).starts_with(kEntryPrefix)) continue;
        struct stat st {};
        const Descriptor entry = OpenOwnPlainFile(entries.fd.Get(), d->d_name, O_RDONLY, st);
        // A running save holds its entry locked; one being made is empty for a moment.
        if (!entry.Open() || ::flock(entry.Get(), LOCK_EX | LOCK_NB) != 0 ||
            (st.st_size == 0 && st.st_mtime > ::time(nullptr) - kEmptyEntryAge))
            continue;
        RemoveListed(Fields(entry.Get()));
        ::unlinkat(entries.fd.Get(), d->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace rw
