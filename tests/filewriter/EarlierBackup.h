#pragma once
// A backup as an earlier version of the writer kept it, made by hand: one plain file of
// the user's own in a backups folder, holding the file's old content alone, named by the
// file's identity as that version spelled it.

#include "../patchdata/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rw::test {

// That version's name for the backup of the file at path: the file system's id (f_fsid,
// two words in hex), else "dev" and the device number; the inode; then "-b" and the birth
// time in nanoseconds, else "-g" and the generation, else "-any-" and an FNV-1a digest of
// the absolute path.
inline std::string EarlierBackupName(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct statx st {};
    struct statfs fs {};
    ::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st);
    ::fstatfs(fd, &fs);
    char text[40];
    std::snprintf(text, sizeof text, "%08x%08x", unsigned(fs.f_fsid.__val[0]),
                  unsigned(fs.f_fsid.__val[1]));
    std::string name = fs.f_fsid.__val[0] || fs.f_fsid.__val[1]
                           ? text
                           : "dev" + std::to_string(makedev(st.stx_dev_major, st.stx_dev_minor));
    name += "-" + std::to_string(st.stx_ino);
    int generation = 0;
    if (st.stx_mask & STATX_BTIME) {
        name += "-b" +
                std::to_string(uint64_t(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec);
    } else if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        name += "-g" + std::to_string(unsigned(generation));
    } else {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (const char c : std::filesystem::absolute(path).lexically_normal().string())
            hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;
        std::snprintf(text, sizeof text, "-any-%016llx", static_cast<unsigned long long>(hash));
        name += text;
    }
    ::close(fd);
    return name;
}

// Keeps content in the backups folder below place as that version kept the old content
// of the file at path; the backup's path.
inline std::string PutEarlierBackup(const std::string& place, const std::string& path,
                                    const std::vector<uint8_t>& content) {
    ::mkdir(place.c_str(), 0700);
    ::mkdir((place + "/backups").c_str(), 0700);
    const std::string backup = place + "/backups/" + EarlierBackupName(path);
    PutFile(backup, content);
    ::chmod(backup.c_str(), 0600);
    return backup;
}

} // namespace rw::test
