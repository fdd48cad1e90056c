#pragma once
// The rights a file a save makes is given besides its content: those the kernel gives any
// new file in its folder (the umask and the folder's default access list), those of the
// file it copies, or those of the file it replaces (owner, group, extended attributes and
// mode). Each is given whole or the call says so: a file that would differ from what it
// stands for is not made to stand for it.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace rw {

// What a new file is given besides its content.
struct NewFileRights {
    enum Kind {
        AnyNewFile, // what the kernel gives a new file there (umask, default access list)
        Like,       // the group, attributes and mode of the open file like, stat likeStat
        Private,    // mode 0600 and nothing more: the writer's own
    } kind = AnyNewFile;
    int like = -1;
    struct stat likeStat {};
};

// The mode and access list the kernel gave a new file.
struct KernelRights {
    mode_t mode = 0;
    std::vector<char> accessList;
};

// The rights of a new file in folder, learnt from one made empty under a hidden name
// beside name and removed at once, where the writer's files can't be unnamed (those get
// them from the kernel itself).
bool LearnKernelRights(int folder, const std::filesystem::path& folderPath, const std::string& name,
                       KernelRights& rights);
bool GiveKernelRights(int fd, const KernelRights& rights);

// Gives the file open at fd mode. A file system that keeps no mode of its own for each
// file (FAT, and exFAT through FUSE: ENOSYS, or EPERM for a mode it can't hold) gives
// every file the mode it gives the file replaced: the file keeps that one.
bool GiveMode(int fd, mode_t mode);

// Gives the file open at fd the owner (-1: its own) and group given; false where it can't
// be given them.
bool GiveOwner(int fd, gid_t gid, uid_t uid = uid_t(-1));

// Gives the file open at fd exactly the extended attributes of the file open at from, its
// access list among them, and the mode of old.
bool GiveAttributes(int fd, int from, const struct stat& old);

// Gives the file open at fd the group, attributes and mode of the file it copies; where
// this user can't give it that group (not one of theirs), the mode without the group's
// bits, so that the copy is never open to more than the original.
bool GiveLike(int fd, const NewFileRights& rights);

} // namespace rw
