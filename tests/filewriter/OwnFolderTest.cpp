// A folder of the user's own, with real users doing what another user can: owning a
// folder on the way, taking the name first, loosening a mode, putting a link in place.

#include "filewriter/OwnFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RealUsersFixture.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

class OwnFolderTest : public test::RealUsersTest {
  protected:
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

// One policy: the folder itself the user's, 0700 and no link; every folder on the way the
// user's or root's and closed to others' writes unless sticky. A folder that fails is
// left as it was.
TEST_F(OwnFolderTest, OnlyAFolderOfTheUsersOwnBelowFoldersNoOneElseCanChangePasses) {
    const uid_t stranger = users->stranger.uid;
    const struct {
        const char* what;
        std::function<std::string()> make; // the folder asked for
        FolderFault fault;
        const char* at; // the folder at fault, below top; "" for the one asked for
    } cases[] = {
        {"the user's, 0700", [&] { return Made("own", 0700); }, FolderFault::None, ""},
        {"the user's, 0750", [&] { return Made("loose", 0750); }, FolderFault::OpenToOthers, ""},
        {"the user's, 0777", [&] { return Made("open", 0777); }, FolderFault::OpenToOthers, ""},
        {"another user's", [&] { return Made("theirs", 0700, stranger); }, FolderFault::OthersOwn,
         ""},
        {"a link to the user's own",
         [&] {
             Made("target", 0700);
             fs::create_symlink(top + "/target", top + "/link");
             return top + "/link";
         },
         FolderFault::NotAFolder, ""},
        {"a link on the way",
         [&] {
             Made("real", 0755);
             Made("real/in", 0700);
             fs::create_symlink(top + "/real", top + "/way");
             return top + "/way/in";
         },
         FolderFault::NotAFolder, "/way"},
        {"below another user's folder",
         [&] {
             Made("hers", 0755, stranger);
             Made("hers/in", 0700);
             return top + "/hers/in";
         },
         FolderFault::ParentOthersOwn, "/hers"},
        {"below a folder all may write",
         [&] {
             Made("shared", 0777);
             Made("shared/in", 0700);
             return top + "/shared/in";
         },
         FolderFault::ParentOthersWrite, "/shared"},
        {"below a sticky folder all may write",
         [&] {
             Made("sticky", 01777);
             Made("sticky/in", 0700);
             return top + "/sticky/in";
         },
         FolderFault::None, ""},
    };
    for (const auto& c : cases) {
        const std::string path = c.make();
        const mode_t before = ModeOf(path);
        const OwnFolder folder = OpenOwnFolder(path);
        EXPECT_EQ(folder.fault, c.fault) << c.what;
        const std::string at = *c.at ? top + c.at : path;
        EXPECT_EQ(folder.faultAt, c.fault == FolderFault::None ? "" : at) << c.what;
        EXPECT_EQ(folder.fd.Open(), c.fault == FolderFault::None) << c.what;
        EXPECT_EQ(ModeOf(path), before) << c.what << ": never repaired";
    }
}

TEST_F(OwnFolderTest, AMissingFolderIsMadeWithItsParentsAndTheDescriptorIsTheFolderMade) {
    const std::string path = top + "/a/b/c";
    EXPECT_EQ(OpenOwnFolder(path).fault, FolderFault::CantOpen) << "a look-up makes nothing";
    EXPECT_FALSE(fs::exists(top + "/a"));
    const OwnFolder folder = OpenOwnFolder(path, FolderMake::IfMissing);
    ASSERT_TRUE(folder.fd.Open());
    for (const char* made : {"/a", "/a/b", "/a/b/c"}) EXPECT_EQ(ModeOf(top + made), 0700u) << made;
    struct stat held {
    }, named{};
    ASSERT_EQ(::fstat(folder.fd.Get(), &held), 0);
    ASSERT_EQ(::stat(path.c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
    // The folder held stays the one checked, whatever is renamed into its place later.
    fs::rename(path, top + "/a/b/moved");
    Made("a/b/c", 0700);
    ASSERT_GE(::mkdirat(folder.fd.Get(), "inside", 0700), 0);
    EXPECT_TRUE(fs::exists(top + "/a/b/moved/inside"));
}

// Another user made the name first, or it is not the user's alone: every call of the
// user comes to the same folder of the user's own beside it, and says why.
TEST_F(OwnFolderTest, ANameTakenInASharedFolderGivesOneOtherFolderOfTheUsersOwn) {
    const std::string shared = Made("shared", 01777);
    Made("shared/run-0", 0700, users->stranger.uid);
    OwnFolder taken;
    const OwnFolder first = OpenOwnFolderIn(shared, "run-0", FolderMake::IfMissing, &taken);
    ASSERT_TRUE(first.fd.Open());
    EXPECT_EQ(taken.fault, FolderFault::OthersOwn);
    EXPECT_EQ(taken.faultAt, shared + "/run-0");
    EXPECT_EQ(fs::path(first.path).parent_path(), fs::path(shared));
    EXPECT_TRUE(fs::path(first.path).filename().string().starts_with("run-0-")) << first.path;
    EXPECT_EQ(ModeOf(first.path), 0700u);
    // Hers stays as she made it; a folder of hers under the same pattern is passed over.
    Made("shared/run-0-AAAAAA", 0700, users->stranger.uid);
    EXPECT_EQ(OpenOwnFolderIn(shared, "run-0", FolderMake::LookOnly).path, first.path);
    EXPECT_EQ(OpenOwnFolderIn(shared, "run-0", FolderMake::IfMissing).path, first.path);
    EXPECT_EQ(OpenOwnFolder(shared + "/run-0").fault, FolderFault::OthersOwn);
}

// Launches at the same moment each make a folder beside the taken one; they all come to
// one, and the others are removed.
TEST_F(OwnFolderTest, LaunchesAtOnceBesideATakenNameComeToOneFolder) {
    const std::string shared = Made("shared", 01777);
    Made("shared/run-0", 0700, users->stranger.uid);
    std::vector<std::string> got(8);
    std::vector<std::thread> launches;
    for (std::string& path : got)
        launches.emplace_back(
            [&] { path = OpenOwnFolderIn(shared, "run-0", FolderMake::IfMissing).path; });
    for (std::thread& launch : launches) launch.join();
    for (const std::string& path : got) EXPECT_EQ(path, got.front());
    int beside = 0;
    for (const auto& entry : fs::directory_iterator(shared))
        beside += entry.path().filename().string().starts_with("run-0-");
    EXPECT_EQ(beside, 1);
}

} // namespace
} // namespace rw
