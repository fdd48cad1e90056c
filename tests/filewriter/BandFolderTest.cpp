// Saves in folders a band shares (group-writable, setgid or sticky) among real users: a
// link a band member made is not followed.

#include "savetexts/WriteErrorTexts.h"

#include "SharedFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

namespace {

using BandFolders = SharedFolder;

} // namespace

// A band member turns the band's set into a link to the owner's private set, or plants
// one at a name she then saves as: no save of hers goes through it, in a setgid folder
// as bands share sets (2775), a sticky one (3775), or one an access list lets him write.
// Her own links, and root's, are followed.
TEST_F(BandFolders, ALinkABandMemberMadeIsNotFollowed) {
    const RealUser& owner = users->owner;
    const std::string own = dir.File(owner.name), closed = own + "/private";
    const std::string mine = closed + "/mine.syx";
    for (const auto& [folder, mode] : {std::pair{own, 0755}, std::pair{closed, 0700}}) {
        ::mkdir(folder.c_str(), mode);
        ::chown(folder.c_str(), owner.uid, owner.gid);
    }
    SetSaveStateFolder(StateOf(owner));
    const std::vector<uint8_t> hers = Content(40'000, 6), bands = Content(20'000, 3),
                               saved = Content(30'000, 9);
    // The band may write by the list alone: the mode's group bits are its mask.
    const std::string list = AccessList({{kUserObj, 7, kNoId},
                                         {kUser, 7, Saver().uid},
                                         {kGroupObj, 5, kNoId},
                                         {kMask, 7, kNoId},
                                         {kOther, 5, kNoId}});
    struct Case {
        const char* what;
        mode_t mode;
        bool byList;
        const RealUser* linkMaker; // root where none
        bool planted;              // at a name that was free, as a Save As meets it
        bool followed;
    };
    const Case cases[] = {
        {"a setgid folder, the set turned into his link", 02775, false, &Saver(), false, false},
        {"a sticky group folder, his link planted", 03775, false, &Saver(), true, false},
        {"a folder an access list lets him write", 0755, true, &Saver(), false, false},
        {"a setgid folder, her own link", 02775, false, &owner, false, true},
        {"a setgid folder, root's link", 02775, false, nullptr, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = BandFolder("band" + std::to_string(++n), c.mode);
        if (c.byList) {
            ASSERT_EQ(
                ::setxattr(folder.c_str(), "system.posix_acl_access", list.data(), list.size(), 0),
                0);
        }
        const std::string set = folder + "/set.syx";
        PutFile(mine, hers);
        ::chown(mine.c_str(), owner.uid, owner.gid);
        ::chmod(mine.c_str(), 0600);
        if (!c.planted) BandFile(set, bands);
        const auto link = [&] {
            std::filesystem::remove(set);
            std::filesystem::create_symlink(mine, set);
        };
        if (c.linkMaker)
            c.linkMaker->Run(link);
        else
            link();
        bool ok = false;
        std::string error;
        owner.Run([&] { ok = WriteFileSafely(set, saved, error); });
        EXPECT_EQ(ok, c.followed) << error;
        EXPECT_TRUE(ReadFile(mine) == (c.followed ? saved : hers)) << "her private set";
        EXPECT_TRUE(std::filesystem::is_symlink(set));
        if (c.followed) continue;
        EXPECT_NE(error.find("\"" + set + "\" is a link to \"" + mine + "\" that " + Saver().name),
                  std::string::npos)
            << error;
    }
    SetSaveStateFolder("");
}
