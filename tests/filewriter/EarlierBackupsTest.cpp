// A backup an earlier version kept (a plain file of the old content, named by the file's
// identity) is found for its own file alone, in every place searched, and told of only as
// an earlier version's: never taken for proof that the file is torn, never put back. It
// ends when the file holds its content or a save of the file completes, never by age.

#include "filewriter/Backups.h"

#include "EarlierBackup.h"
#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include "../patchdata/TwoUsers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

class EarlierBackups : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(sets.c_str(), 0755);
        ::mkdir(shared.c_str(), 0755);
        ::chmod(shared.c_str(), 01777);
        SetSaveStateFolder(stateFolder, shared, "rigwright-" + std::to_string(::geteuid()));
    }
    void TearDown() override {
        SetSaveStateFolder("");
        if (mounted) ::umount2(sets.c_str(), MNT_DETACH);
    }
    std::string Fallback() const { return shared + "/rigwright-" + std::to_string(::geteuid()); }
    void Save(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::string error;
        EXPECT_TRUE(WriteFileSafely(path, bytes, error)) << error;
    }

    TempFolder dir;
    const std::string sets = dir.File("sets"), shared = dir.File("var-tmp"),
                      stateFolder = dir.File("state"), live = sets + "/live.syx";
    const std::vector<uint8_t> old = Content(200'000, 1);
    // What the file holds now: torn by that save, or saved or mended since; no one can tell.
    const std::vector<uint8_t> now = Content(150'000, 7);
    bool mounted = false;
};

} // namespace

TEST_F(EarlierBackups, AreOfferedForTheirOwnFileAloneAndEndWhenItHoldsTheirContent) {
    struct Case {
        const char* what;
        bool ramfs; // neither birth times nor generations: the path is part of the name
        bool fallback;
    };
    for (const Case c : {Case{"a disk with birth times", false, false},
                         Case{"kept in the fallback", false, true}, Case{"ramfs", true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.ramfs) {
            if (::geteuid() != 0 || ::mount("none", sets.c_str(), "ramfs", 0, nullptr) != 0)
                GTEST_SKIP() << "ramfs can't be mounted here";
            mounted = true;
        }
        PutFile(live, now);
        const std::string kept = PutEarlierBackup(c.fallback ? Fallback() : stateFolder, live, old);
        const std::optional<Backup> backup = EarlierBackupOf(live);
        ASSERT_TRUE(backup) << kept;
        EXPECT_EQ(backup->path, kept);
        EXPECT_EQ(backup->size, int64_t(old.size()));
        EXPECT_TRUE(OpenBackup(*backup).Open());
        EXPECT_FALSE(BackupOf(live)) << "taken for proof that the file is torn";
        EXPECT_NE(RestoreBackup(*backup, live), RestoreResult::Restored);
        EXPECT_EQ(ReadFile(live), now) << "put back over a file that may hold a mend";

        // Another file, even one that holds the kept content, is none of its business.
        const std::string other = sets + "/other.syx";
        PutFile(other, old);
        EXPECT_FALSE(EarlierBackupOf(other)) << "offered for another file";
        EXPECT_TRUE(std::filesystem::exists(kept)) << "ended by another file";

        // The file itself holds the kept content whole again: no save of it is torn.
        PutFile(live, old);
        EXPECT_FALSE(EarlierBackupOf(live));
        EXPECT_FALSE(std::filesystem::exists(kept));
        EXPECT_TRUE(std::filesystem::exists(live));

        std::filesystem::remove(other);
        std::filesystem::remove(live);
        if (mounted && ::umount2(sets.c_str(), MNT_DETACH) == 0) mounted = false;
    }
}

TEST_F(EarlierBackups, StayUntilASaveOfTheirFileCompletesHoweverOld) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "saved in place" : "replaced");
        PutFile(live, now);
        if (inPlace) std::filesystem::create_hard_link(live, live + ".gig");
        const std::string kept = PutEarlierBackup(stateFolder, live, old);
        // A year old: the sweep before every save can't judge one, so leaves it.
        const timespec yearAgo[2] = {{::time(nullptr) - 365 * 86400, 0},
                                     {::time(nullptr) - 365 * 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, kept.c_str(), yearAgo, 0), 0);
        const std::string other = sets + "/other.syx";
        PutFile(other, {1});
        Save(other, {2});
        EXPECT_TRUE(std::filesystem::exists(kept)) << "removed by age";

        // A save of it that did not complete is no save of it.
        if (inPlace) {
            EXPECT_TRUE(StoppingCalls().CutShortInPlace(live, Content(300'000, 2)));
        }
        EXPECT_TRUE(EarlierBackupOf(live));

        const std::vector<uint8_t> saved = Content(100'000, 9);
        Save(live, saved);
        EXPECT_EQ(ReadFile(live), saved);
        EXPECT_FALSE(std::filesystem::exists(kept)) << "the save did not end it";
        EXPECT_FALSE(EarlierBackupOf(live));
        EXPECT_FALSE(BackupOf(live));
        std::filesystem::remove(live + ".gig");
    }
}

TEST_F(EarlierBackups, AreTakenOnlyAsAPlainFileOfTheUsersOwn) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can give a file to another user";
    struct Case {
        const char* what;
        std::function<void(const std::string& kept)> make;
    };
    const std::string elsewhere = dir.File("elsewhere");
    const Case cases[] = {
        {"another user's", [](const std::string& kept) { ::chown(kept.c_str(), OwnerUid, -1); }},
        {"a link to a file of the user's",
         [&](const std::string& kept) {
             std::filesystem::rename(kept, elsewhere);
             std::filesystem::create_symlink(elsewhere, kept);
         }},
        {"a file with another name too",
         [&](const std::string& kept) { std::filesystem::create_hard_link(kept, elsewhere); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFile(live, now);
        const std::string kept = PutEarlierBackup(stateFolder, live, old);
        ASSERT_TRUE(EarlierBackupOf(live)) << "the user's own is not found";
        c.make(kept);
        EXPECT_FALSE(EarlierBackupOf(live));
        Save(live, old);
        EXPECT_TRUE(std::filesystem::symlink_status(kept).type() !=
                    std::filesystem::file_type::not_found)
            << "removed";
        std::filesystem::remove(kept);
        std::filesystem::remove(elsewhere);
    }
}
