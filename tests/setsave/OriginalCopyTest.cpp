// The copy of a set's original, made beside it before the first save over a set not read
// whole, among real users: it takes a free name by making it, never writing into a file
// another user puts there meanwhile, and is no more open to others than the original,
// from its first byte.

#include "setsave/OriginalCopy.h"

#include "../filewriter/SharedFolder.h"
#include "../patchdata/TwoUsers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

namespace {

class OriginalCopy : public SharedFolder {
  protected:
    std::optional<std::string> BackUpAsSaver(const std::string& path) const {
        std::optional<std::string> copy;
        Saver().Run([&] {
            std::string error;
            copy = BackUpOriginal(path, error);
            EXPECT_TRUE(copy) << error;
        });
        return copy;
    }
};

} // namespace

TEST_F(OriginalCopy, ANameAnotherUserKeepsLinkingHerFileToIsNeverWrittenInto) {
    const std::string path = shared + "/set.syx", hers = shared + "/hers.syx";
    const std::string name = shared + "/set (original).syx";
    const std::vector<uint8_t> set = Content(50'000, 1), her{'h', 'e', 'r'};
    SaversFile(path, set);
    Stranger().Run([&] {
        PutFile(hers, her);
        ::chmod(hers.c_str(), 0666);
    });
    std::atomic<bool> done{false};
    std::thread linker([&] {
        if (!Stranger().Become()) return;
        while (!done) {
            ::link(hers.c_str(), name.c_str());
            ::unlink(name.c_str());
        }
    });
    int intoHers = 0;
    for (int copy = 0; copy < 100 && !intoHers; ++copy) {
        const std::optional<std::string> made = BackUpAsSaver(path);
        if (ReadFile(hers) != her) ++intoHers;
        if (!made) continue;
        EXPECT_EQ(ReadFile(*made), set);
        EXPECT_EQ(IdentityOf(*made).uid, Saver().uid);
        std::filesystem::remove(*made);
    }
    done = true;
    linker.join();
    EXPECT_EQ(intoHers, 0) << "the saver's set went into her file";
}

TEST_F(OriginalCopy, TheCopyHasTheOriginalsGroupAndModeFromItsFirstByte) {
    // The saver's own folder, which others may look into; its new files get the
    // saver's first group (crew), and the set is of the band.
    const std::string folder = dir.File("sets"), path = folder + "/set.syx";
    ::mkdir(folder.c_str(), 0755);
    ::chown(folder.c_str(), Saver().uid, Saver().gid);
    SaversFile(path, Content(50'000, 1));
    ::chown(path.c_str(), Saver().uid, users->band);
    ::chmod(path.c_str(), 0640);
    const mode_t mask = ::umask(022);
    // The third user, of crew only, opens every file made there as it appears.
    Watcher watcher(users->third, folder, "set.syx", O_RDONLY, [](int) {});
    const std::optional<std::string> copy = BackUpAsSaver(path);
    const int opened = watcher.Stop();
    ::umask(mask);
    ASSERT_TRUE(copy);
    EXPECT_EQ(opened, 0) << "the third user opened the copy";
    EXPECT_EQ(Mode(*copy), 0640u);
    EXPECT_EQ(IdentityOf(*copy).gid, users->band);
    EXPECT_EQ(ReadFile(*copy), ReadFile(path));
}

TEST_F(OriginalCopy, AnOriginalOfAGroupTheSaverIsNotInGetsACopyForTheSaverAlone) {
    const std::string folder = dir.File("sets"), path = folder + "/set.syx";
    ::mkdir(folder.c_str(), 0755);
    ::chown(folder.c_str(), users->owner.uid, users->owner.gid);
    // The owner's set, of crew, which the owner is not a member of.
    PutFile(path, Content(20'000, 3));
    ::chown(path.c_str(), users->owner.uid, users->crew);
    ::chmod(path.c_str(), 0644);
    std::optional<std::string> copy;
    users->owner.Run([&] {
        std::string error;
        copy = BackUpOriginal(path, error);
        EXPECT_TRUE(copy) << error;
    });
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadFile(*copy), ReadFile(path));
    EXPECT_EQ(Mode(*copy), 0604u) << "nothing for a group that is not the original's";
}

TEST(OriginalCopyName, ANameTooLongForTheMarkGetsAShorterStem) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const std::string longStem(251, 'a');
    // "é" is two bytes: the stem is never cut inside one.
    const std::string accented = std::string(239, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    const Case cases[] = {
        {"/s/x.syx", "/s/x (original).syx"},
        {"/s/" + longStem + ".syx", "/s/" + std::string(240, 'a') + " (original).syx"},
        {"/s/" + accented + ".syx", "/s/" + std::string(239, 'a') + " (original).syx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OriginalCopyName(c.path), c.expected) << c.path;
        EXPECT_LE(std::filesystem::path(OriginalCopyName(c.path, 12)).filename().string().size(),
                  255u);
    }
}
