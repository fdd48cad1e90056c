// Saves on a FUSE mount (bindfs over the test's folder). The kernel keeps a file's
// attributes there for a while: a hard link another program made a moment ago is not in
// them, and a save that believed them would part the two names. And the mount keeps no
// birth time or generation, while the disk below gives a removed file's inode to the next
// file made: the writer can't tell the two apart by what the file system says.

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "FuseMount.h"
#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

class FuseMountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a FUSE file system here";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
        std::filesystem::create_directory(back);
        std::filesystem::create_directory(at);
        mount = std::make_unique<FuseMount>(
            std::vector<std::string>{"bindfs", "-f", "-o", "attr_timeout=30", back, at}, at);
        if (!*mount) GTEST_SKIP() << "no FUSE mount can be made here (bindfs)";
    }
    void TearDown() override { mount.reset(); }

    TempFolder dir;
    StateFolder state{dir.File("state")};
    const std::string back = dir.File("back"), at = dir.File("mnt");
    std::unique_ptr<FuseMount> mount;
};

} // namespace

TEST_F(FuseMountTest, AHardLinkMadeAMomentAgoIsSeenAndTheNamesStayOneFile) {
    PutFile(back + "/set.syx", Content(5000, 1));
    struct stat st {};
    ASSERT_EQ(::stat((at + "/set.syx").c_str(), &st), 0);
    std::filesystem::create_hard_link(back + "/set.syx", back + "/other.syx");
    ASSERT_EQ(::stat((at + "/set.syx").c_str(), &st), 0);
    if (st.st_nlink != 1) GTEST_SKIP() << "this mount keeps no attributes: nothing to show";

    const std::vector<uint8_t> saved = Content(3000, 2);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(at + "/set.syx", saved, error)) << error;
    EXPECT_EQ(ReadFile(back + "/other.syx"), saved) << "the save parted the two names";
    EXPECT_EQ(ReadFile(back + "/set.syx"), saved);
    EXPECT_EQ(std::filesystem::hard_link_count(back + "/set.syx"), 2u);
}

// bindfs takes neither unnamed files nor rename flags: a new set gets its name by a link,
// which fails where another program's file took the name meanwhile.
TEST_F(FuseMountTest, ANewSetGetsItsNameButNeverOverAFileThatAppeared) {
    const std::vector<uint8_t> set = Content(200'000, 3), theirs{'t'};
    std::string error;
    ASSERT_TRUE(WriteFileSafely(at + "/new.syx", set, error)) << error;
    EXPECT_TRUE(ReadFile(back + "/new.syx") == set);
    StoppingCalls calls;
    calls.namingFolder = at;
    calls.beforeNaming = [&] { PutFile(back + "/other.syx", theirs); };
    EXPECT_FALSE(WriteFileSafely(at + "/other.syx", set, error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(back + "/other.syx"), theirs);
    // The daemon keeps an unlinked file that was still open under a .fuse_hidden name
    // until the kernel tells it the file was closed, which it does after close() returns.
    const std::vector<std::string> names{"new.syx", "other.syx"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (NamesIn(back) != names && std::chrono::steady_clock::now() < deadline) ::usleep(10'000);
    EXPECT_EQ(NamesIn(back), names);
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

// A torn set removed and another copied in with its inode: the other's in-place save backs
// up the other's own content, not taking the torn set's backup for its own.
TEST_F(FuseMountTest, ALaterFileGivenATornFilesInodeKeepsABackupOfItsOwn) {
    const std::string song = at + "/song.syx", other = at + "/other.syx";
    const std::vector<uint8_t> songs = Content(200'000, 1), others = Content(150'000, 5);
    PutFile(song, songs);
    std::filesystem::create_hard_link(song, song + ".gig");
    const ino_t inode = Inode(song);
    StoppingCalls calls;
    calls.targetInode = inode;
    calls.failFrom = 2; // a full disk after the first chunk: song's content is in the backup only
    std::string error;
    ASSERT_FALSE(WriteFileSafely(song, Content(300'000, 99), error));
    ASSERT_TRUE(BackupOf(song));
    std::filesystem::remove(song);
    std::filesystem::remove(song + ".gig");
    // New files until the disk hands out the torn set's inode again (ext4 takes the first
    // free one it finds).
    for (int made = 0; made < 200 && Inode(other) != inode; ++made) {
        const std::string name = at + "/copy" + std::to_string(made);
        PutFile(name, others);
        if (Inode(name) == inode) std::filesystem::rename(name, other);
    }
    if (Inode(other) != inode) GTEST_SKIP() << "the disk gave no later file the inode";

    EXPECT_FALSE(BackupOf(other)) << "the torn set's backup is offered for another file";
    std::filesystem::create_hard_link(other, other + ".gig");
    calls.failFrom = 0;
    ASSERT_TRUE(calls.SaveKilledAt(Stop::AfterFirstWrite, other, Content(300'000, 6)));
    const std::optional<Backup> backup = BackupOf(other);
    ASSERT_TRUE(backup);
    EXPECT_EQ(ReadFile(backup->path), others) << "the other's old content is nowhere";
}

// FAT through FUSE (fusefat) keeps no mode for each file and answers fchmod with ENOSYS:
// a save there replaces the file as anywhere else, never writing over it in place for
// that alone, and the file that takes its place has the mode every file there gets.
TEST(FatThroughFuse, ASaveReplacesTheFileWithOneOfTheModeEveryFileThereGets) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a FUSE file system here";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string image = dir.File("fat.img"), at = dir.File("mnt");
    std::filesystem::create_directory(at);
    PutFile(image, {});
    if (::truncate(image.c_str(), 64 << 20) != 0 || InChild([&] {
                                                        ::execlp("mkfs.vfat", "mkfs.vfat", "-n",
                                                                 "STICK", image.c_str(), nullptr);
                                                        return 127;
                                                    }) != 0)
        GTEST_SKIP() << "no FAT image can be made here (mkfs.vfat, from dosfstools)";
    FuseMount mount({"fusefat", "-f", "-o", "rw+", image, at}, at);
    if (!mount) GTEST_SKIP() << "no FAT mount can be made here (fusefat)";
    const std::string set = at + "/SET.SYX";
    const std::vector<uint8_t> old = Content(200'000, 1), saved = Content(150'000, 2);
    PutFile(set, old);
    const unsigned mode = Mode(set);
    StoppingCalls calls;
    calls.targetInode = Inode(set);
    // Ended as it would write over the file itself: it never comes to that.
    EXPECT_FALSE(calls.SaveKilledAt(Stop::AfterFirstWrite, set, saved)) << "written in place";
    EXPECT_EQ(ReadFile(set), saved);
    EXPECT_EQ(Mode(set), mode);
    EXPECT_NE(Inode(set), calls.targetInode) << "the file was not replaced";
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}
