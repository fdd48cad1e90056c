// The state folder with real users: another user owning a folder on the way, or taking
// the fallback folder's name first.

#include "filewriter/inner/StateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RealUsersFixture.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

class StateFolderTest : public test::RealUsersTest {
  protected:
    void TearDown() override {
        SetSaveStateFolder("");
        RealUsersTest::TearDown();
    }
};

// A state folder set in a shared place below a folder another user made: she could move
// it away and put one of her own there, so it is not used.
TEST_F(StateFolderTest, AStateFolderBelowAnotherUsersFolderIsNotUsed) {
    const std::string shared = Made("shared", 01777);
    Made("shared/state", 0755, users->stranger.uid);
    Made("shared/state/rigwright", 0700);
    SetSaveStateFolder(shared + "/state/rigwright");
    const StateSubfolder backups = OpenStateFolder("backups");
    SetSaveStateFolder("");
    EXPECT_FALSE(backups.path.string().starts_with(shared)) << backups.path;
    EXPECT_FALSE(fs::exists(shared + "/state/rigwright/backups"));
}

// Where another user made the fallback state folder's name first, the user still has a
// state folder, and finds it again.
TEST_F(StateFolderTest, AFallbackStateFolderTakenByAnotherUserGivesAnother) {
    const test::RealUser& user = users->owner;
    const std::string fallback = "/var/tmp/rigwright-" + std::to_string(user.uid);
    ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
    ASSERT_EQ(::chown(fallback.c_str(), users->stranger.uid, users->stranger.gid), 0);
    std::string first, again;
    SetSaveStateFolder("/proc/no-state-here", "/var/tmp", "rigwright-" + std::to_string(user.uid));
    user.Run([&] {
        first = OpenStateFolder("backups").path;
        again = OpenStateFolder("backups", StateMake::LookOnly).path;
    });
    SetSaveStateFolder("");
    const fs::path made = fs::path(first).parent_path();
    for (const auto& entry : fs::directory_iterator("/var/tmp"))
        if (entry.path().string().starts_with(fallback)) fs::remove_all(entry.path());
    EXPECT_TRUE(made.string().starts_with(fallback + "-")) << first;
    EXPECT_EQ(again, first);
}

} // namespace
} // namespace rw
