#include "filewriter/inner/NewFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/StateFolder.h"
#include "filewriter/inner/SystemCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kListFolder = "work";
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

enum class Unnamed { Allowed, Refused };

// A hidden name of its own beside the file named target, short enough for any target's
// name.
std::string NameBeside(const std::string& target) {
    return "." + target.substr(0, 200) + "." + RandomHex();
}

// A file the save makes in a folder held open, private while it is written; its name,
// while it has one, and its entry in the list go with it.
class WorkFile {
  public:
    WorkFile(int folder, const fs::path& folderPath) : folder_(folder), folderPath_(folderPath) {}
    ~WorkFile() {
        const int err = errno;
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
        DropEntry();
        errno = err;
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int Fd() const { return fd_.Get(); }
    bool Named() const { return !name_.empty(); }

    // Unnamed where allowed, made with mode, which the umask and the folder's default
    // access list then shape as for any new file; named (like hint), with named. False
    // with errno set when no file can be made.
    bool Create(const std::string& hint, mode_t mode, mode_t named, Unnamed unnamed) {
        if (unnamed == Unnamed::Allowed) {
            fd_ = Descriptor(Sys().OpenAt(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            if (fd_.Open() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
                return fd_.Open();
        }
        // Listed before it is made, and known by its identity before it holds a byte.
        if (!AddEntry(hint, "")) return false;
        fd_ = Descriptor(Sys().OpenAt(folder_, hint.c_str(),
                                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, named));
        if (!fd_.Open()) return false;
        name_ = hint;
        struct stat st {};
        return ::fstat(fd_.Get(), &st) == 0 &&
               (!entry_.Open() || Append(entry_.Get(), Identity(st)));
    }

    // Gives the file the name to in its folder: a new name, failing with EEXIST when a
    // file has it meanwhile, or (replace) over the file there. False with errno set;
    // ENOLINK when an unnamed file can't be given a name here.
    bool Place(const std::string& to, bool replace) {
        if (name_.empty()) {
            // A new name is taken by the link itself, which fails on a name that is there.
            const std::string name = replace ? NameBeside(to) : to;
            if (replace) {
                struct stat st {};
                if (::fstat(fd_.Get(), &st) != 0 || !AddEntry(name, Identity(st))) return false;
            }
            if (Sys().LinkUnnamed(fd_.Get(), folder_, name.c_str()) != 0) {
                if (errno == ENOENT || errno == EPERM) errno = ENOLINK;
                return false;
            }
            if (!replace) return true;
            name_ = name;
        }
        if (Sys().Rename(folder_, name_.c_str(), folder_, to.c_str(),
                         replace ? 0 : RENAME_NOREPLACE) != 0)
            return false;
        name_.clear();
        DropEntry();
        return true;
    }

  private:
    // Lists the file to be named name with what is known of it, locked before anyone can
    // see the entry where the state folder takes unnamed files. Without a state folder
    // the file goes unlisted.
    bool AddEntry(const std::string& name, const std::string& identity) {
        entries_ = OpenStateFolder(kListFolder);
        if (!entries_.fd.Open()) return true;
        const std::string entryName = kEntryPrefix + RandomHex();
        const std::string text = Field((folderPath_ / name).string()) + identity;
        const int dir = entries_.fd.Get();
        // Named only once it is locked and whole, where the folder takes unnamed files.
        entry_ = Descriptor(Sys().OpenAt(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (entry_.Open() && ::flock(entry_.Get(), LOCK_EX | LOCK_NB) == 0 &&
            Append(entry_.Get(), text) &&
            Sys().LinkUnnamed(entry_.Get(), dir, entryName.c_str()) == 0) {
            entryName_ = entryName;
            return true;
        }
        // Made empty, then locked and filled: a clean-up passes over an empty entry.
        entry_ = Descriptor(Sys().OpenAt(dir, entryName.c_str(),
                                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!entry_.Open()) return false;
        entryName_ = entryName;
        return ::flock(entry_.Get(), LOCK_EX | LOCK_NB) == 0 && Append(entry_.Get(), text);
    }

    void DropEntry() {
        if (!entryName_.empty()) ::unlinkat(entries_.fd.Get(), entryName_.c_str(), 0);
        entryName_.clear();
        entry_ = Descriptor();
    }

    Descriptor fd_;
    int folder_; // held by the caller while this lives
    fs::path folderPath_;
    std::string name_; // its own name in the folder; empty while it has none
    // Its entry in the list, locked from before it is named until it goes.
    StateSubfolder entries_;
    Descriptor entry_;
    std::string entryName_;
};

bool NotTakenHere(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP;
}

// A list or a value, read again while it grows between the calls.
template <class Read> bool ReadGrowing(Read read, std::vector<char>& out) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(std::size_t(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

bool AttributeNames(int fd, std::vector<std::string>& out) {
    std::vector<char> list;
    if (!ReadGrowing([fd](char* p, std::size_t n) { return Sys().ListAttributes(fd, p, n); }, list))
        return NotTakenHere(errno);
    for (std::size_t at = 0; at < list.size(); at += std::strlen(&list[at]) + 1)
        out.emplace_back(&list[at]);
    return true;
}

// Gives the file open at to exactly the extended attributes of the file open at from,
// its access list among them, and not those the folder's defaults gave it. False when one
// could not be read, set or removed: the new file would then not be what the old one was.
bool MatchAttributes(int from, int to) {
    std::vector<std::string> wanted, had;
    if (!AttributeNames(from, wanted) || !AttributeNames(to, had)) return false;
    for (const std::string& name : had)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            Sys().RemoveAttribute(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        const auto read = [&](void* p, std::size_t n) {
            return Sys().GetAttribute(from, name.c_str(), p, n);
        };
        if (!ReadGrowing(read, value) ||
            Sys().SetAttribute(to, name.c_str(), value.data(), value.size()) != 0)
            return false;
    }
    return true;
}

// The mode and access list the kernel gave a new file.
struct KernelRights {
    mode_t mode = 0;
    std::vector<char> accessList;
};

// The rights of a new file in folder, learnt from one made empty and removed at once,
// where the writer's files can't be unnamed (those get them from the kernel itself).
bool LearnKernelRights(int folder, const fs::path& folderPath, const std::string& name,
                       KernelRights& rights) {
    WorkFile probe(folder, folderPath);
    struct stat st {};
    if (!probe.Create(name, 0666, 0666, Unnamed::Refused) || ::fstat(probe.Fd(), &st) != 0)
        return false;
    rights.mode = st.st_mode & 07777;
    rights.accessList.resize(4096);
    const ssize_t n = Sys().GetAttribute(probe.Fd(), kAccessList, rights.accessList.data(),
                                         rights.accessList.size());
    rights.accessList.resize(n > 0 ? std::size_t(n) : 0);
    return true;
}

// Gives the work file mode. A file system that keeps no mode of its own for each file
// (FAT, and exFAT through FUSE: ENOSYS, or EPERM for a mode it can't hold) gives every
// file the mode it gives the file replaced: the file keeps that one.
bool GiveMode(int fd, mode_t mode) {
    return Sys().ChangeMode(fd, mode) == 0 || errno == ENOSYS || errno == EPERM;
}

bool GiveKernelRights(int fd, const KernelRights& rights) {
    return (rights.accessList.empty() ||
            Sys().SetAttribute(fd, kAccessList, rights.accessList.data(),
                               rights.accessList.size()) == 0) &&
           GiveMode(fd, rights.mode);
}

// Gives the work file the owner (-1: its own) and group given; false where it can't be
// given them.
bool GiveOwner(int work, gid_t gid, uid_t uid = uid_t(-1)) {
    struct stat mine {};
    return ::fstat(work, &mine) == 0 &&
           (((uid == uid_t(-1) || mine.st_uid == uid) && mine.st_gid == gid) ||
            ::fchown(work, uid, gid) == 0);
}

// Gives the work file the extended attributes and mode of the file open at from.
bool GiveAttributes(int work, int from, const struct stat& old) {
    return MatchAttributes(from, work) && GiveMode(work, old.st_mode & 07777);
}

// Gives the work file the group, attributes and mode of the file it copies; where this
// user can't give it that group (not one of theirs), the mode without the group's bits,
// so that the copy is never open to more than the original.
bool GiveLike(int work, const NewFileRights& rights) {
    struct stat like = rights.likeStat;
    if (!GiveOwner(work, like.st_gid)) {
        if (errno != EPERM) return false;
        like.st_mode &= ~mode_t(070);
    }
    return GiveAttributes(work, rights.like, like);
}

// One try at the new file, unnamed where allowed.
bool TryNew(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
            const NewFileRights& rights, Unnamed unnamed) {
    const std::string hint = NameBeside(name);
    const bool kernels = rights.kind == NewFileRights::AnyNewFile;
    WorkFile work(folder, folderPath);
    if (!work.Create(hint, kernels ? 0666 : 0600, 0600, unnamed)) return false;
    KernelRights learnt;
    const bool learn = work.Named() && kernels;
    return (!learn || LearnKernelRights(folder, folderPath, hint + "~", learnt)) &&
           (rights.kind != NewFileRights::Like || GiveLike(work.Fd(), rights)) && fill(work.Fd()) &&
           Sys().Sync(work.Fd()) == 0 && (!learn || GiveKernelRights(work.Fd(), learnt)) &&
           work.Place(name, false);
}

// Whether a file can't be made beside the target for want of rights there, where the
// target itself may still be written.
bool NoRightsBeside(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

enum class Replaced {
    Done,
    Failed,  // errno says why
    InPlace, // a file renamed over the target would differ from it
};

// One try at renaming the new content over the target, with everything it was.
Replaced TryReplace(const Target& target, const Fill& fill, Unnamed unnamed) {
    const Place& place = target.place;
    WorkFile work(place.folder.Get(), place.path.parent_path());
    if (!work.Create(NameBeside(place.name), 0600, 0600, unnamed))
        return NoRightsBeside(errno) ? Replaced::InPlace : Replaced::Failed;
    if (!GiveOwner(work.Fd(), target.old.st_gid, target.old.st_uid)) return Replaced::InPlace;
    if (!fill(work.Fd()) || Sys().Sync(work.Fd()) != 0) return Replaced::Failed;
    // The mode and list last: while it is written, the file is the user's alone.
    if (!GiveAttributes(work.Fd(), target.file.Get(), target.old)) return Replaced::InPlace;
    return work.Place(place.name, true) ? Replaced::Done : Replaced::Failed;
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
    const std::optional<rw::Place> place = WalkTo(fields[0]);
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

} // namespace

bool MakeNewFile(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
                 const NewFileRights& rights) {
    // ENOLINK: an unnamed file can't be named here; a named one can.
    return TryNew(folder, folderPath, name, fill, rights, Unnamed::Allowed) ||
           (errno == ENOLINK && TryNew(folder, folderPath, name, fill, rights, Unnamed::Refused));
}

std::optional<SaveOutcome> WriteNewFile(const Target& target, const Fill& fill,
                                        const NewFileRights& rights) {
    const Place& place = target.place;
    Replaced result = Replaced::Failed;
    if (!target.file.Open()) {
        if (MakeNewFile(place.folder.Get(), place.path.parent_path(), place.name, fill, rights))
            result = Replaced::Done;
    } else if (target.links > 1) {
        // A rename would part the file from its other names.
        result = Replaced::InPlace;
    } else {
        result = TryReplace(target, fill, Unnamed::Allowed);
        if (result == Replaced::Failed && errno == ENOLINK)
            result = TryReplace(target, fill, Unnamed::Refused);
    }
    if (result == Replaced::InPlace) return std::nullopt;
    const int err = result == Replaced::Done ? 0 : errno;
    // A folder that can't be flushed (some FUSE mounts) leaves the name as safe as the
    // file system keeps any.
    if (!err) (void)SyncFolder(place.folder.Get());
    return SaveOutcome(err, place.path);
}

void RemoveLeftovers() {
    const StateSubfolder entries = OpenStateFolder(kListFolder, StateMake::LookOnly);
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
