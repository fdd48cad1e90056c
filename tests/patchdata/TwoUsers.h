#pragma once
// Two users of one group, "band", for saves of a file that is not the saver's own. The
// tests run as root: the owner's files are made with chown, and each side runs on a
// thread of its own that drops to its user. Linux keeps credentials per thread when they
// are set by the raw system calls (the C library's wrappers would change every thread).

#include "SaveStates.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rw::test {

constexpr uid_t OwnerUid = 4000, SaverUid = 4001;
constexpr gid_t OwnerGid = 4000, SaverGid = 4001, BandGid = 4100;

inline bool CanSwitchUsers() {
    return ::geteuid() == 0;
}

// Runs what on a thread of its own as uid, with primary group gid and the groups given.
template <class Function>
void AsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, Function&& what) {
    std::thread side([&] {
        if (::syscall(SYS_setgroups, groups.size(), groups.data()) != 0 ||
            ::syscall(SYS_setresgid, gid, gid, gid) != 0 ||
            ::syscall(SYS_setresuid, uid, uid, uid) != 0) {
            ADD_FAILURE() << "could not become user " << uid;
            return;
        }
        what();
    });
    side.join();
}

// The other member of the band, who saves the owner's file.
template <class Function> void AsSaver(Function&& what) {
    AsUser(SaverUid, SaverGid, {SaverGid, BandGid}, std::forward<Function>(what));
}

template <class Function> void AsOwner(Function&& what) {
    AsUser(OwnerUid, OwnerGid, {OwnerGid, BandGid}, std::forward<Function>(what));
}

// A folder of the owner's below parent that the band may write (parent is opened to
// everyone so the band can reach it).
inline std::string MakeBandFolder(const std::string& parent) {
    ::chmod(parent.c_str(), 0755);
    const std::string folder = parent + "/band";
    ::mkdir(folder.c_str(), 0770);
    ::chown(folder.c_str(), OwnerUid, BandGid);
    ::chmod(folder.c_str(), 0770);
    return folder;
}

// Makes the file at path the owner's, of the band, with the mode given.
inline void GiveToOwner(const std::string& path, mode_t mode = 0660) {
    ::lchown(path.c_str(), OwnerUid, BandGid);
    ::chmod(path.c_str(), mode);
}

struct FileIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    unsigned mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

inline FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return {st.st_uid, st.st_gid, unsigned(st.st_mode & 07777), st.st_ino, st.st_nlink};
}

// True when the owner may still open their file for writing.
inline bool OwnerMayWrite(const std::string& path) {
    bool may = false;
    AsOwner([&] { may = ::access(path.c_str(), W_OK) == 0; });
    return may;
}

// Saves with save(path) onto a file of the owner's in a folder of the band, as the band's
// other member where the test can switch users (else as this process): onto the file
// itself, through a symbolic link to it, through a link to a file not there yet, and
// with a second name of the file beside it. Each save must leave expected in the file,
// its owner, group and mode, its links and names, and no work file.
template <class Save>
void ExpectSavesKeepTheFile(const std::string& parent, const std::string& name,
                            const std::vector<uint8_t>& expected, Save&& save) {
    namespace fs = std::filesystem;
    const SaveStates states;
    const bool two = CanSwitchUsers();
    const std::string folder = two ? MakeBandFolder(parent) : parent;
    const std::string file = folder + "/" + name, link = folder + "/link-" + name,
                      dangling = folder + "/dangling-" + name, made = folder + "/made-" + name,
                      other = folder + "/other-" + name;
    const auto run = [&](const std::string& at) {
        bool saved = false;
        if (two)
            AsSaver([&] { saved = save(at); });
        else
            saved = save(at);
        return saved;
    };
    PutFile(file, {9, 9, 9});
    if (two) GiveToOwner(file);
    const FileIdentity before = IdentityOf(file);
    EXPECT_TRUE(run(file)) << "the file itself";
    EXPECT_EQ(ReadFile(file), expected) << "the file itself";
    const FileIdentity after = IdentityOf(file);
    EXPECT_EQ(after.uid, before.uid) << "its owner";
    EXPECT_EQ(after.gid, before.gid) << "its group";
    EXPECT_EQ(after.mode, before.mode) << "its mode";
    if (two) {
        EXPECT_TRUE(OwnerMayWrite(file)) << "the owner may still write it";
    }

    fs::create_symlink(fs::path(file).filename(), link);
    PutFile(file, {9, 9, 9});
    EXPECT_TRUE(run(link)) << "through a link";
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    EXPECT_EQ(ReadFile(file), expected) << "through a link";

    fs::create_symlink(fs::path(made).filename(), dangling);
    EXPECT_TRUE(run(dangling)) << "through a link to a file not there yet";
    EXPECT_TRUE(fs::is_symlink(dangling)) << "the dangling link stays";
    EXPECT_EQ(ReadFile(made), expected) << "the file the dangling link names";

    fs::create_hard_link(file, other);
    PutFile(file, {9, 9, 9});
    EXPECT_TRUE(run(file)) << "with a second name";
    EXPECT_EQ(ReadFile(other), expected) << "the second name sees the save";
    EXPECT_EQ(IdentityOf(file).links, 2u);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> kept{"dangling-" + name, "link-" + name, "made-" + name, name,
                                  "other-" + name};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept) << "no work file is left";
}

} // namespace rw::test
