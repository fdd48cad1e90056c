/*
 * Finds and removes backups that are single plain files, by rebuilding the exact name each was
 * stored under. EarlierName joins the file system's id, the inode and a third part that tells
 * apart files which had the same inode in turn. ForEachEarlierBackup then tries that name in each
 * place, and EndEarlierBackupsOf removes what it finds. The lookup is by exact name, so a change
 * to the format of any part would leave existing backups unfound.
 */
#include "filewriter/inner/EarlierBackups.h"

#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "filewriter/inner/BackupFolder.h"
#include "filewriter/inner/BackupSearch.h"
#include "filewriter/inner/FileCalls.h"

namespace rw {
namespace {

// The mark of a name the file system could not make unique to one file.
constexpr const char* kWithPath = "-any";

// The file system's own id as that version wrote it, else the device (ramfs).
std::string FileSystemId(int fd, const FileHint& hint) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0 || !(fs.f_fsid.__val[0] || fs.f_fsid.__val[1]))
        return "dev" + std::to_string(hint.device);
    // Each half is padded to eight digits: 0x1a and 0x2b give 0000001a0000002b, 16 characters and
    // the end mark, which fit in 20.
    char out[20];
    std::snprintf(out, sizeof out, "%08x%08x", unsigned(fs.f_fsid.__val[0]),
                  unsigned(fs.f_fsid.__val[1]));
    return out;
}

// The path as a digest (FNV-1a) that a name can hold.
std::string PathDigest(const std::filesystem::path& path) {
    // The path is made absolute first, so a relative and an absolute spelling of it give the same
    // digest.
    const uint64_t hash = Fnv1a(AbsolutePath(path));
    char out[20];
    std::snprintf(out, sizeof out, "-%016llx", static_cast<unsigned long long>(hash));
    return out;
}

} // namespace

bool EarlierNameHasPath(const std::string& name) {
    return name.find(kWithPath) != std::string::npos;
}

std::string EarlierName(int fd, const std::filesystem::path& path) {
    return EarlierName(fd, HintOf(fd), path);
}

std::string EarlierName(int fd, const FileHint& hint, const std::filesystem::path& path) {
    // Without an inode there is no identity to build on; the empty name makes the
    // ForEachEarlierBackup calls do nothing.
    if (hint.inode == 0) return {};
    // The birth time is preferred, then the generation, then the path. Inode 42 on file system
    // 0000001a0000002b gives 0000001a0000002b-42-b17 for a birth time of 17, or -g7 at the end for
    // a generation of 7 alone.
    const std::string lifetime = !hint.born.empty()         ? "-b" + hint.born
                                 : !hint.generation.empty() ? "-g" + hint.generation
                                                            : kWithPath + PathDigest(path);
    return FileSystemId(fd, hint) + "-" + std::to_string(hint.inode) + lifetime;
}

void ForEachEarlierBackup(const std::string& name, const EarlierBackupCall& with) {
    if (!name.empty()) ForEachEarlierBackup(StateFoldersToRead(kBackupsFolder), name, with);
}

void ForEachEarlierBackup(const std::vector<StatePlace>& places, const std::string& name,
                          const EarlierBackupCall& with) {
    if (name.empty()) return;
    for (const StatePlace& place : places) {
        struct stat st {};
        // Backups that are folders can lie in the same place; the plain-file check passes over
        // those. kept lasts for this turn of the loop only, so with must finish with it before
        // returning.
        const Descriptor kept = OpenOwnPlainFile(place.folder.fd.Get(), name.c_str(), O_RDONLY, st);
        if (kept.Open()) with(place, kept, st);
    }
}

void RemoveEarlierBackup(const StatePlace& place, const std::string& name) {
    ::unlinkat(place.folder.fd.Get(), name.c_str(), 0);
}

void EndEarlierBackupsOf(int held, const std::filesystem::path& path, const FileHint& hint,
                         const std::vector<StatePlace>& places) {
    const std::string name = EarlierName(held, hint, path);
    ForEachEarlierBackup(places, name,
                         [&](const StatePlace& place, const Descriptor&, const struct stat&) {
                             RemoveEarlierBackup(place, name);
                         });
}

} // namespace rw
