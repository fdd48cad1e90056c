#pragma once
// The fixture of the tests of folders that real users own: the users (see RealUsers.h;
// the test is skipped where they can't be made) and a fresh folder below /tmp, removed
// after, in which Made() puts folders of a given mode and owner.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RealUsers.h"

namespace rw::test {

class RealUsersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        users = RealUsers::Make(why);
        if (!users) GTEST_SKIP() << why;
        char name[] = "/tmp/real-users-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        top = name;
    }
    void TearDown() override {
        if (!top.empty()) std::filesystem::remove_all(top);
    }
    // A folder name below top, of mode, owned by root or else by owner in the stranger's
    // group; its path.
    std::string Made(const std::string& name, mode_t mode, uid_t owner = 0) const {
        const std::string path = top + "/" + name;
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(::chown(path.c_str(), owner, owner ? users->stranger.gid : 0), 0);
        return path;
    }

    std::unique_ptr<RealUsers> users;
    std::string top;
};

} // namespace rw::test
