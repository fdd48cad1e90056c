/*
 * Stores a file's old content as a folder of small parts: the kept bytes, any written versions,
 * the paths it goes by, a time mark and a record that identifies the file. A backup is built under
 * a hidden name, gets its record last and is then renamed to a random id, so a folder under an id
 * was whole when it got that name. Loading reads the parts back into a StoredBackup, and later
 * additions change the disk first and the lists in memory after. A lock on the folder tells one
 * still being made from a leftover that may be cleared.
 */
#include "filewriter/inner/BackupFolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "filewriter/inner/NewFile.h"
#include "filewriter/inner/SystemCalls.h"

#ifndef FS_IOC_GETFSUUID
// Stands in where the system headers lack this call. Its size, 1 + 16 = 17 bytes, is encoded in
// the request number below, so the layout must stay as the kernel has it.
struct fsuuid2 {
    uint8_t len;
    uint8_t uuid[16];
};
#define FS_IOC_GETFSUUID _IOR(0x15, 0, struct fsuuid2)
#endif

namespace rw {
namespace {

namespace fs = std::filesystem;

// These names are the format on disk: changing one makes LoadBackup miss parts of backups that
// already exist. Those ending in a dash are prefixes, the others whole names.
constexpr const char* kRecord = "record";
constexpr const char* kUntorn = "untorn";
constexpr const char* kWritten = "written-";
constexpr const char* kName = "name-";
constexpr const char* kUnfinished = ".new-";
constexpr const char* kHeader = "backup 1";

std::string Hex(const void* data, std::size_t size) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const uint8_t*>(data)[i]);
        out += two;
    }
    return out;
}

// The bytes hex spells; empty where it is not hexadecimal.
std::string Unhex(const std::string& hex) {
    // Reads two digits at a time, so "6b657074" gives "kept"; a last odd digit is ignored. The
    // check on end refuses a pair such as "6g", of which from_chars would take only the first
    // digit.
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned byte = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        if (error != std::errc() || end != hex.data() + i + 2) return {};
        out.push_back(char(byte));
    }
    return out;
}

// The name of the part that holds path: a digest of it (FNV-1a), which a name can hold.
std::string NamePart(const std::string& path) {
    const uint64_t hash = Fnv1a(path);
    return kName + Hex(&hash, sizeof hash);
}

// The old content is kept under the file's own name, unless a part of the backup has it.
std::string KeptName(const std::string& fileName) {
    // The parts share one folder with the kept file, so a file called "record" or ".profile" is
    // stored as "kept", while "notes.txt" keeps its name. RecordText notes the name chosen.
    const bool taken = fileName == kRecord || fileName == kUntorn ||
                       fileName.starts_with(kWritten) || fileName.starts_with(kName) ||
                       fileName.starts_with(".");
    return taken || fileName.empty() ? "kept" : fileName;
}

Fill Text(const std::string& text) {
    // The text is captured by value because callers pass temporaries, such as the result of
    // RecordText.
    return [text](int fd) { return WriteAll(fd, text); };
}

std::string ReadSmall(int folder, const char* name) {
    struct stat st {};
    const Descriptor fd = OpenOwnPlainFile(folder, name, O_RDONLY, st);
    // Reads at most 65536 bytes. A part that can't be opened, an empty one and a failed read all
    // give an empty string, so callers can't tell them apart.
    std::string text(fd.Open() ? std::size_t(std::min<off_t>(st.st_size, 1 << 16)) : 0, '\0');
    const ssize_t n = text.empty() ? 0 : ::pread(fd.Get(), text.data(), text.size(), 0);
    text.resize(n > 0 ? std::size_t(n) : 0);
    return text;
}

std::string RecordText(const FileHint& hint, const std::string& keptName) {
    std::ostringstream out;
    // One "key value" pair to a line. The kept name is written in hexadecimal because a file name
    // may itself hold a newline, which would break the lines apart.
    out << kHeader << "\nfs " << hint.fileSystem << "\nuuid " << hint.uuid << "\ndevice "
        << hint.device << "\ninode " << hint.inode << "\nborn " << hint.born << "\ngeneration "
        << hint.generation << "\nkept " << Hex(keptName.data(), keptName.size()) << "\n";
    return out.str();
}

bool ParseRecord(const std::string& text, FileHint& hint, std::string& keptName) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    // Unknown keys are passed over and absent ones leave the hint's field as it was; of a repeated
    // key, the last counts.
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "fs") hint.fileSystem = value;
        if (key == "uuid") hint.uuid = value;
        if (key == "device") hint.device = std::strtoull(value.c_str(), nullptr, 10);
        if (key == "inode") hint.inode = std::strtoull(value.c_str(), nullptr, 10);
        if (key == "born") hint.born = value;
        if (key == "generation") hint.generation = value;
        if (key == "kept") keptName = Unhex(value);
    }
    // The kept name is opened relative to the backup's folder, so a slash in it could lead
    // elsewhere. Inode 0 means the file was never identified, and such a record could not be
    // matched to one.
    return !keptName.empty() && keptName.find('/') == std::string::npos && hint.inode != 0;
}

Descriptor OpenOwnFolderIn(int parent, const std::string& name) {
    Descriptor folder(
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    // The owner is checked on the open descriptor, not by name, so the folder checked is the one
    // used even if the name changes hands meanwhile.
    if (folder.Open() && (::fstat(folder.Get(), &st) != 0 || st.st_uid != ::geteuid()))
        folder.Reset();
    return folder;
}

std::vector<std::string> Entries(int folder) {
    std::vector<std::string> names;
    // Opened anew through "." rather than duplicated, since a duplicate would share its read
    // position with the caller's descriptor. closedir closes this one.
    DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (const dirent* d = dir ? ::readdir(dir) : nullptr)
        if (std::string_view(d->d_name) != "." && std::string_view(d->d_name) != "..")
            names.emplace_back(d->d_name);
    if (dir) ::closedir(dir);
    // Sorted by name, as readdir promises no order.
    std::ranges::sort(names);
    return names;
}

// Removes the folder name in parent with the user's own files in it; record first.
void RemoveTree(int parent, const std::string& name) {
    // The record goes before the other parts, so a removal cut short leaves a folder that
    // LoadBackup refuses and RemoveUnfinished can clear later. The folder itself goes only if
    // nothing is left in it.
    const Descriptor folder = OpenOwnFolderIn(parent, name);
    if (!folder.Open()) return;
    ::unlinkat(folder.Get(), kRecord, 0);
    for (const std::string& entry : Entries(folder.Get())) {
        struct stat st {};
        if (OpenOwnPlainFile(folder.Get(), entry.c_str(), O_RDONLY, st).Open())
            ::unlinkat(folder.Get(), entry.c_str(), 0);
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

bool MakePart(const StoredBackup& backup, const std::string& name, const Fill& fill) {
    // The folder is synced after the file is made, since a new name in it is not sure to survive a
    // crash before that.
    return MakeNewFile(backup.folder.Get(), backup.path, name, fill, {NewFileRights::Private}) &&
           SyncFolder(backup.folder.Get());
}

} // namespace

// Collects what the file system can tell of the file's identity. A value it does not give stays
// empty, which MayBe never counts as a match; where statx fails, the whole hint stays at its
// defaults.
FileHint HintOf(int fd) {
    FileHint hint;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) return hint;
    hint.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    hint.inode = st.stx_ino;
    // The birth time as one number of nanoseconds: 1700000000 s and 5 ns become
    // "1700000000000000005". The mask is checked because statx may succeed without giving this
    // field.
    if (st.stx_mask & STATX_BTIME)
        hint.born =
            std::to_string(uint64_t(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec);
    struct statfs sf {};
    // An id of all zeros is taken as none given; recorded, it would match between unrelated file
    // systems.
    if (::fstatfs(fd, &sf) == 0 && (sf.f_fsid.__val[0] || sf.f_fsid.__val[1]))
        hint.fileSystem = Hex(&sf.f_fsid, sizeof sf.f_fsid);
    fsuuid2 uuid{};
    uuid.len = sizeof uuid.uuid;
    // The length comes back from the call, so it is checked against the array before that many
    // bytes are read from it.
    if (::ioctl(fd, FS_IOC_GETFSUUID, &uuid) == 0 && uuid.len > 0 && uuid.len <= sizeof uuid.uuid)
        hint.uuid = Hex(uuid.uuid, uuid.len);
    int generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        hint.generation = std::to_string(unsigned(generation));
    return hint;
}

// The inode must agree, and at least one other mark with it. Inode 42 on a device whose number
// changed from 2049 to 2065 still matches if the uuid is the same; the same uuid with inode 43
// does not. A match makes the file a candidate, not a certainty.
bool MayBe(const FileHint& recorded, const FileHint& now) {
    const auto same = [](const std::string& a, const std::string& b) {
        return !a.empty() && a == b;
    };
    return recorded.inode == now.inode &&
           (recorded.device == now.device || same(recorded.fileSystem, now.fileSystem) ||
            same(recorded.uuid, now.uuid) || same(recorded.born, now.born) ||
            same(recorded.generation, now.generation));
}

bool StoredBackup::Named(const std::string& path) const {
    // Compares the text exactly, so two spellings of one path count as two names.
    return std::ranges::find(names, path) != names.end();
}

std::vector<std::string> BackupIds(int backups) {
    std::vector<std::string> ids;
    // Hidden entries are left out, among them the folders MakeBackup has not yet renamed.
    for (std::string& name : Entries(backups))
        if (!name.starts_with(".")) ids.push_back(std::move(name));
    return ids;
}

std::optional<StoredBackup> LoadBackup(int backups, const fs::path& backupsPath,
                                       const std::string& id) {
    StoredBackup backup;
    backup.folder = OpenOwnFolderIn(backups, id);
    // A descriptor of its own for the parent, so that RemoveBackup still works after the caller
    // has closed backups.
    backup.parent = Descriptor(::dup(backups));
    if (!backup.folder.Open() || !backup.parent.Open() ||
        !ParseRecord(ReadSmall(backup.folder.Get(), kRecord), backup.hint, backup.keptName))
        return std::nullopt;
    backup.id = id;
    backup.path = backupsPath / id;
    for (const std::string& entry : Entries(backup.folder.Get())) {
        // Entries come sorted and these names end in random digits, so after loading, the order of
        // written says nothing of which version came first.
        if (entry.starts_with(kWritten)) backup.written.push_back(entry);
        if (entry.starts_with(kName))
            backup.names.push_back(ReadSmall(backup.folder.Get(), entry.c_str()));
        if (entry == kUntorn) {
            const std::string since = ReadSmall(backup.folder.Get(), kUntorn);
            if (!since.empty())
                backup.untorn = std::time_t(std::strtoll(since.c_str(), nullptr, 10));
        }
    }
    // A record without its kept content restores nothing, so such a folder does not count as a
    // backup.
    if (!OpenPart(backup, backup.keptName).Open()) return std::nullopt;
    return backup;
}

Descriptor OpenPart(const StoredBackup& backup, const std::string& name) {
    struct stat st {};
    return OpenOwnPlainFile(backup.folder.Get(), name.c_str(), O_RDONLY, st);
}

std::optional<StoredBackup> MakeBackup(const StateSubfolder& backups, const BackupParts& parts) {
    const int parent = backups.fd.Get();
    const std::string unfinished = kUnfinished + RandomHex();
    // Mode 0700 keeps other users out from the start, before any content is in the folder.
    if (::mkdirat(parent, unfinished.c_str(), 0700) != 0) return std::nullopt;
    StoredBackup made;
    made.folder = OpenOwnFolderIn(parent, unfinished);
    made.path = backups.path / unfinished;
    const std::string keptName = KeptName(parts.fileName);
    // Held while it is made: a clean-up passes over it.
    bool whole =
        made.folder.Open() && ::flock(made.folder.Get(), LOCK_EX | LOCK_NB) == 0 &&
        MakeNewFile(made.folder.Get(), made.path, keptName, parts.kept, {NewFileRights::Private});
    // Once a step has failed, whole stops each later one from running. The record comes last, so
    // its presence means that the parts before it were made.
    for (const Fill& fill : parts.written)
        whole = whole && MakeNewFile(made.folder.Get(), made.path, kWritten + RandomHex(), fill,
                                     {NewFileRights::Private});
    for (const std::string& name : parts.names)
        whole = whole && MakeNewFile(made.folder.Get(), made.path, NamePart(name), Text(name),
                                     {NewFileRights::Private});
    whole = whole &&
            MakeNewFile(made.folder.Get(), made.path, kRecord,
                        Text(RecordText(parts.hint, keptName)), {NewFileRights::Private}) &&
            SyncFolder(made.folder.Get());
    const std::string id = RandomHex();
    // RENAME_NOREPLACE makes an id that is already taken an error instead of touching the backup
    // there.
    if (!whole ||
        Sys().Rename(parent, unfinished.c_str(), parent, id.c_str(), RENAME_NOREPLACE) != 0) {
        // The removal makes calls that may change errno, so the cause of the failure is put back
        // for the caller.
        const int err = errno;
        RemoveTree(parent, unfinished);
        errno = err;
        return std::nullopt;
    }
    (void)SyncFolder(parent);
    // Read back from disk, so the caller gets a backup only if it can be loaded again. LoadBackup
    // does not set errno for a record it can't parse, hence EIO.
    std::optional<StoredBackup> backup = LoadBackup(parent, backups.path, id);
    if (!backup) errno = EIO;
    return backup;
}

// Returns the new part's name, or an empty string on failure, when the list is left unchanged.
std::string AddWritten(StoredBackup& backup, const Fill& fill) {
    const std::string name = kWritten + RandomHex();
    if (!MakePart(backup, name, fill)) return {};
    backup.written.push_back(name);
    return name;
}

void AddName(StoredBackup& backup, const std::string& path) {
    // A path already known makes no second part. On failure the path stays out of names, so a
    // later call tries again.
    if (backup.Named(path) || !MakePart(backup, NamePart(path), Text(path))) return;
    backup.names.push_back(path);
}

void MarkUntorn(StoredBackup& backup, std::time_t since) {
    // The first mark stays: after 1000, a call with 2000 changes nothing until ForgetUntorn has
    // cleared it.
    if (backup.untorn || !MakePart(backup, kUntorn, Text(std::to_string(since)))) return;
    backup.untorn = since;
}

void ForgetUntorn(StoredBackup& backup) {
    if (!backup.untorn) return;
    ::unlinkat(backup.folder.Get(), kUntorn, 0);
    backup.untorn.reset();
}

void RemoveBackup(const StoredBackup& backup) {
    // Works by parent and id, so the backup must still have the id it was loaded under.
    RemoveTree(backup.parent.Get(), backup.id);
}

void RemoveUnfinished(int backups) {
    for (const std::string& entry : Entries(backups)) {
        const Descriptor folder = OpenOwnFolderIn(backups, entry);
        struct stat st {};
        // A hidden folder counts as unfinished even with a record in it, as its rename never came;
        // a folder under an id does so only when its record can't be opened.
        const bool whole = !entry.starts_with(kUnfinished) &&
                           OpenOwnPlainFile(folder.Get(), kRecord, O_RDONLY, st).Open();
        // One being made or removed is held locked by its save.
        if (folder.Open() && !whole && ::flock(folder.Get(), LOCK_EX | LOCK_NB) == 0)
            RemoveTree(backups, entry);
    }
}

} // namespace rw
