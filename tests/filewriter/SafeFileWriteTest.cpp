/*
 * Saves files with WriteFileSafely in temporary folders and checks what is on the disk afterwards:
 * bytes, mode, owner, links, and the names left beside the file. A test sets up a target, saves
 * over it, and may make that save fail or die part-way through FileSizeLimit or StoppingCalls. Two
 * ways of saving are told apart: a new file takes the old one's place, or the bytes go over the
 * file itself, as where it has a second hard link or its folder can't be written. In the second
 * way a backup protects the old bytes, so those tests look it up with BackupOf, may put it back
 * with RestoreBackup, and expect the state folder to be empty once a save or restore completes.
 * Tests that need root, a ramfs mount or enforced permissions skip where they can't have them.
 */
#include "filewriter/Backups.h"
#include "filewriter/inner/WorkFiles.h"
#include "savetexts/WriteErrorTexts.h"

#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include "../patchdata/FileSizeLimit.h"
#include "../patchdata/TwoUsers.h"
#include "../patchdata/WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

// The same path is saved twice, first where no file is and then over the file just made, since the
// mode comes from a different source each time: the process's mask, then the old file.
TEST(SafeFileWrite, CreatesAndReplacesKeepingPermissions) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    std::string error;
    // A program asks for 0666 when it makes an ordinary file, and the mask takes bits away: 0666 &
    // ~027 = 0640, the mode expected below. A work file made with 0600 and just renamed would fail
    // here.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{1, 2, 3}, error)) << error;
    ::umask(mask);
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Mode(path), 0640u) << "a new file is as any program's new file";

    ::chmod(path.c_str(), 0640);
    // The mask is the process's own again, so 0640 has to come from the old file: with the common
    // mask 022 a new file would get 0666 & ~022 = 0644.
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Mode(path), 0640u);
    // Neither save may leave a work file behind, so the whole folder is listed and not just the
    // target looked at.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

TEST(SafeFileWrite, ReplacesTheFileALinkPointsTo) {
    TempFolder dir;
    const std::string real = dir.File("real.syx"), link = dir.File("link.syx");
    PutFile(real, {9, 9});
    std::filesystem::create_symlink(real, link);
    std::string error;
    // A rename onto the path as given would turn the link into a plain file and leave real.syx at
    // {9, 9}. The two checks after this catch both halves of that mistake.
    ASSERT_TRUE(WriteFileSafely(link, std::vector<uint8_t>{5}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), (std::vector<uint8_t>{5}));
}

TEST(SafeFileWrite, FailureLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    std::string error;
    {
        // The new content of 5000 bytes is over the limit of 1000, so writing it fails after the
        // save has begun. The block ends the limit before the checks.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>(5000, 1), error));
    }
    // The message has to name the file and carry the system's own reason, as the user has nothing
    // else to go by.
    EXPECT_NE(error.find("set.syx"), std::string::npos) << error;
    EXPECT_NE(error.find("large"), std::string::npos) << error; // "File too large"
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

// Covers targets that can't become a file: one whose folder isn't there, as the writer makes no
// folders on the way, and two whose name is taken by something that isn't a regular file.
TEST(SafeFileWrite, FailsWhereNoFileCanBeMade) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(WriteFileSafely(dir.File("missing/set.syx"), std::vector<uint8_t>{1}, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // A folder or a pipe in the way of the target stays as it was.
    std::filesystem::create_directory(dir.File("folder.syx"));
    ::mkfifo(dir.File("pipe.syx").c_str(), 0600);
    // Opening a pipe for writing waits until someone reads it, and nobody does here. A writer that
    // opened its target without looking at its kind first would hang this loop instead of failing
    // it.
    for (const char* name : {"folder.syx", "pipe.syx"})
        EXPECT_FALSE(WriteFileSafely(dir.File(name), std::vector<uint8_t>{1}, error)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.syx")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe.syx")));
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{"folder.syx", "pipe.syx"}));
}

TEST(SafeFileWrite, SavesTheLongestNamesAFolderTakes) {
    TempFolder dir;
    // Linux file systems commonly take names of up to 255 bytes. A work name in the form of
    // ".set.syx.0123456789ab" adds 14 characters to the target's, so a target of 250 would need
    // 264: the work name can't simply be built from the whole target name.
    for (std::size_t length : {250, 255}) {
        const std::string path = dir.File(std::string(length, 'a'));
        std::string error;
        EXPECT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{1}, error)) << length << error;
        // The first save makes the file and this one replaces it, so both paths have to cope with
        // the long name.
        EXPECT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{2}, error)) << length << error;
        EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{2})) << length;
    }
}

// A rename over a file needs write permission on the folder and not on the file, so the system
// would let a save replace this one. The refusal has to come from the writer asking about the file
// itself.
TEST(SafeFileWrite, AReadOnlyFileIsRefusedAndKept) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    ::chmod(path.c_str(), 0444);
    // Root may write a file whatever its mode, so that power is put aside for the rest of the
    // test. Where the process can still write the file, a refusal can't be expected and the test
    // is skipped.
    WithoutPermissionOverride asAUser;
    if (CanWrite(path.c_str())) GTEST_SKIP() << "this process may write a file of mode 444";
    std::string error;
    EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>{1}, error));
    // The quote and colon are part of the text searched for: the path stands in quotes with the
    // system's reason right after it.
    EXPECT_NE(error.find("set.syx\": Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Mode(path), 0444u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

TEST(SafeFileWrite, FilesNamedLikeWorkFilesThatTheWriterDidNotMakeAreKept) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string path = dir.File("set.syx");
    // Names earlier versions of the writer used, and one like the names it uses now.
    const std::vector<std::string> theirs{".set.syx.save", ".set.syx.0123456789ab"};
    // These are empty on purpose: an empty file under such a name looks most like a work file that
    // was just begun, and the writer still has to leave it, as a name alone proves nothing.
    for (const std::string& name : theirs) PutFile(dir.File(name), {});
    PutFile(dir.File(".set.syx.keep"), {9, 9});
    std::string error;
    // The first save makes set.syx and the second replaces it, so a clean-up that goes by names
    // would show in either kind of save.
    for (int save = 0; save < 2; ++save)
        ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(ReadFile(dir.File(".set.syx.keep")), (std::vector<uint8_t>{9, 9}));
    // The state folder was made inside dir, which is why it is in the list.
    EXPECT_EQ(Sorted(dir.Names()),
              (std::vector<std::string>{".set.syx.0123456789ab", ".set.syx.keep", ".set.syx.save",
                                        "set.syx", "state"}));
}

// Ramfs keeps neither birth times nor generations: the torn set's bytes alone tell that
// the backup is its own, through either of its names, and Restore puts it back.
TEST(SafeFileWrite, OnADiskThatCantTellFilesApartTheBytesFindTheBackupAndRestorePutsItBack) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string folder = dir.File("ground"), path = folder + "/set.syx";
    std::filesystem::create_directory(folder);
    // The mount comes before any file is put in the folder, as it would hide files put there
    // earlier.
    if (::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
        GTEST_SKIP() << "ramfs can't be mounted here (" << std::strerror(errno) << ")";
    const std::vector<uint8_t> old = Content(200'000, 1);
    PutFile(path, old);
    std::filesystem::create_hard_link(path, folder + "/other.syx");
    // The second name made above is what sends this save over the file itself. It is stopped
    // part-way, so the 200'000 old bytes are partly overwritten and neither content is whole.
    EXPECT_TRUE(StoppingCalls().CutShortInPlace(path, Content(300'000, 2)));
    for (const std::string& name : {path, folder + "/other.syx"}) {
        const std::optional<Backup> backup = BackupOf(name);
        ASSERT_TRUE(backup) << name;
        EXPECT_EQ(ReadFile(backup->path), old) << name;
    }
    // The restore goes through the other name while the check after it reads the first: both are
    // one file, so the bytes must return under both and the backup must be gone for both.
    const std::optional<Backup> backup = BackupOf(folder + "/other.syx");
    EXPECT_EQ(RestoreBackup(*backup, folder + "/other.syx"), RestoreResult::Restored);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_FALSE(BackupOf(path));
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
    ::umount2(folder.c_str(), MNT_DETACH);
}

TEST(SafeFileWrite, ASaveKeepsTheOwnerGroupAndModeOfAFileOfTheBand) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play two users";
    const SaveStates states;
    struct Case {
        const char* what;
        uid_t owner;
        unsigned mode;
        bool bySaver; // else saved by root
    };
    // A new file belongs to whoever makes it. A save that merely put one in the old one's place
    // would hand the first file to the saver and the third to root, and the second would take the
    // saver's first group unless the folder passes its own on. The three modes differ, so no fixed
    // mode can satisfy all the cases.
    const Case cases[] = {
        {"another user's, saved by a member of its group", OwnerUid, 0660, true},
        {"the saver's own, of a group other than the saver's first", SaverUid, 0640, true},
        {"another user's, saved by root", OwnerUid, 0604, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = MakeBandFolder(dir.File("")) + "/set.syx";
        PutFile(path, std::vector<uint8_t>(300, 7));
        ::lchown(path.c_str(), c.owner, BandGid);
        ::chmod(path.c_str(), c.mode);
        bool saved = false;
        std::string error;
        const std::vector<uint8_t> bytes{1, 2, 3};
        // The result leaves the lambda through saved and is asserted outside, because an ASSERT
        // within it would return from the lambda and let the test go on.
        if (c.bySaver)
            AsSaver([&] { saved = WriteFileSafely(path, bytes, error); });
        else
            saved = WriteFileSafely(path, bytes, error);
        ASSERT_TRUE(saved) << c.what << ": " << error;
        EXPECT_EQ(ReadFile(path), bytes) << c.what;
        const FileIdentity now = IdentityOf(path);
        EXPECT_EQ(now.uid, c.owner) << c.what;
        EXPECT_EQ(now.gid, BandGid) << c.what;
        EXPECT_EQ(now.mode, c.mode) << c.what;
        // Equal numbers for owner and mode aren't taken as enough: where the file is another
        // user's, that user has to be able to write it after somebody else saved it. Both modes in
        // question, 0660 and 0604, allow it.
        if (c.owner == OwnerUid) {
            EXPECT_TRUE(OwnerMayWrite(path)) << c.what;
        }
        EXPECT_EQ(NamesIn(std::filesystem::path(path).parent_path()),
                  std::vector<std::string>{"set.syx"})
            << c.what;
    }
}

TEST(SafeFileWrite, LinksAreKeptAndWrittenThrough) {
    const SaveStates states;
    TempFolder dir;
    const std::vector<uint8_t> bytes{5, 5};
    std::string error;

    // A second name of the file sees what the save wrote.
    const std::string path = dir.File("set.syx"), other = dir.File("other.syx");
    PutFile(path, {9, 9, 9});
    std::filesystem::create_hard_link(path, other);
    // The inode is noted to prove that the save went over the file itself. A replaced file would
    // have a new inode and one link, and other.syx would still show {9, 9, 9}.
    const FileIdentity before = IdentityOf(path);
    ASSERT_TRUE(WriteFileSafely(path, bytes, error)) << error;
    EXPECT_EQ(ReadFile(other), bytes);
    EXPECT_EQ(IdentityOf(path).inode, before.inode);
    EXPECT_EQ(IdentityOf(path).links, 2u);

    // A link to a file not there yet makes that file; the link stays a link.
    struct Dangling {
        const char* what;
        std::string link;
        std::string to; // as the link holds it
        std::string made;
    };
    std::filesystem::create_directory(dir.File("sub"));
    // A relative target counts from the folder the link is in, so "sub/new.syx" leads to sub below
    // dir. The order matters: the third link goes by way of rel.syx, which the first case made.
    const Dangling cases[] = {
        {"relative", dir.File("rel.syx"), "sub/new.syx", dir.File("sub/new.syx")},
        {"absolute", dir.File("abs.syx"), dir.File("abs-new.syx"), dir.File("abs-new.syx")},
        {"a link to a link", dir.File("twice.syx"), "rel.syx", dir.File("sub/new.syx")},
    };
    for (const Dangling& c : cases) {
        std::filesystem::create_symlink(c.to, c.link);
        ASSERT_TRUE(WriteFileSafely(c.link, bytes, error)) << c.what << ": " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
        // Reads the text stored in the link, so a link made anew with a resolved path would be
        // noticed even though it leads to the same file.
        EXPECT_EQ(std::filesystem::read_symlink(c.link), c.to) << c.what;
        EXPECT_EQ(ReadFile(c.made), bytes) << c.what;
        // The target goes but its link stays, so rel.syx dangles again when the third case needs
        // it: twice.syx leads to rel.syx and on to sub/new.syx.
        std::filesystem::remove(c.made);
    }

    // Links in a ring lead nowhere: the save fails and they stay.
    std::filesystem::create_symlink("ring-b", dir.File("ring-a"));
    // A link can be made whether or not its target exists, so the ring closes here. Following it
    // never ends at a file, and a writer that follows links by itself needs a bound.
    std::filesystem::create_symlink("ring-a", dir.File("ring-b"));
    EXPECT_FALSE(WriteFileSafely(dir.File("ring-a"), bytes, error));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("ring-a")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("ring-b")));
}

TEST(SafeFileWrite, AnInPlaceSaveThatFailsPutsTheOldBytesBack) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string path = dir.File("set.syx"), other = dir.File("other.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    std::filesystem::create_hard_link(path, other);
    std::string error;
    {
        // The limit stops the new 5000 bytes but leaves room for the old 100, so the old content
        // can still be written back after the failure.
        // ABackupNamedByAFailedInPlaceSaveStaysUntilASaveCompletes has the case where it can't.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>(5000, 1), error));
    }
    EXPECT_NE(error.find("large"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), old);
    // Two links show that the old bytes were put back into the same file and not into a new one
    // under its name.
    EXPECT_EQ(IdentityOf(path).links, 2u);
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{"other.syx", "set.syx", "state"}));
    // Once the old bytes are back the backup has done its work, so even a failed save has to leave
    // the state folder empty here.
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

namespace {

// Why a save goes over the file itself.
enum class InPlaceBecause {
    HardLinked,          // a second hard link
    HardLinkedNoUnnamed, // the same where files can't be unnamed: the backup gets a name first
    HardLinkedOnRamfs,   // the same on a disk that can't tell one file from a later one
    Unwritable,          // a folder the saver may not write
};

// Sets up one file that can only be saved in place, for the reason given by the parameter, and
// judges the file and its backup after a save was killed. The target's inode is given to calls so
// that writes to it can be told from writes to the backup.
class InPlaceKills : public ::testing::TestWithParam<InPlaceBecause> {
  protected:
    void SetUp() override {
        folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        if (GetParam() == InPlaceBecause::HardLinkedOnRamfs) {
            if (::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
                GTEST_SKIP() << "ramfs can't be mounted here (" << std::strerror(errno) << ")";
            // Set only once the mount is there, so that TearDown unmounts nothing it doesn't have
            // to.
            mounted = true;
        }
        path = folder + "/set.syx";
        PutFile(path, old);
        // Taken after the file is made on the disk it will stay on. The tests rely on the inode
        // staying the same through each later PutFile and save, and check it.
        calls.targetInode = IdentityOf(path).inode;
        if (GetParam() == InPlaceBecause::Unwritable) {
            ::chmod(path.c_str(), 0666);
            ::chmod(folder.c_str(), 0555);
            // Comes after the file is made and the modes are set: from here on no file can be made
            // in the folder, though the file itself, of mode 0666, can be written.
            asAUser = std::make_unique<WithoutPermissionOverride>();
            const std::string probe = folder + "/probe";
            // Tries what the case depends on instead of asking who the user is. O_EXCL makes sure
            // that a success means a file was really made, which is then removed before the skip.
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(probe.c_str());
                GTEST_SKIP() << "this process may write a folder of mode 555";
            }
        } else {
            // The unwritable folder gets no second name, so other.syx exists in three of the four
            // kinds. Code shared by all of them has to ask for it first.
            std::filesystem::create_hard_link(path, folder + "/other.syx");
        }
        calls.noUnnamedFiles = GetParam() == InPlaceBecause::HardLinkedNoUnnamed;
    }
    // Runs after a skipped SetUp too, so it goes by what was reached: asAUser may be empty and
    // mounted false. The folder gets its write permission back because the files in it couldn't be
    // removed otherwise, and the mount has to go before the folder under it can.
    void TearDown() override {
        asAUser.reset();
        ::chmod(folder.c_str(), 0755);
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    // Whether an open of the file, through each of its names, tells of a backup exactly
    // where the bytes are torn (neither what was there before the save nor what it wrote,
    // whole), and the backup then holds whole what the file held before the first save cut
    // short.
    ::testing::AssertionResult ToldOfExactlyWhenTorn(const std::vector<uint8_t>& before,
                                                     const std::vector<uint8_t>& written,
                                                     const std::vector<uint8_t>& kept) const {
        for (const std::string& name : {path, folder + "/other.syx"}) {
            if (!std::filesystem::exists(name)) continue;
            const std::optional<Backup> backup = BackupOf(name);
            const std::vector<uint8_t> now = ReadFile(name);
            // Whole means equal to one of the two contents from end to end. A file of 300'000 new
            // bytes still followed by 100'000 old ones is equal to neither, so it counts as torn
            // and needs a backup.
            if (now == before || now == written) {
                if (backup) return ::testing::AssertionFailure() << "told of at whole " << name;
                continue;
            }
            if (!backup) return ::testing::AssertionFailure() << "no backup told of at " << name;
            if (ReadFile(backup->path) != kept)
                return ::testing::AssertionFailure() << backup->path << " does not hold it whole";
        }
        return ::testing::AssertionSuccess();
    }
    // The names in the file's folder other than the file's own two.
    std::vector<std::string> Others() const {
        // A backup or work file left beside the target shows up here, while the state folder,
        // which lies outside this one, is judged by state.Left().
        std::vector<std::string> out;
        for (const std::string& name : NamesIn(folder))
            if (name != "set.syx" && name != "other.syx") out.push_back(name);
        return out;
    }

    StoppingCalls calls;
    // Longer than each content the tests save over it, so a save also has to cut off the old end
    // and not just write over the beginning.
    const std::vector<uint8_t> old = Content(400'000, 1);
    // Declared before state, which is made inside it, and so destroyed after it.
    TempFolder dir;
    StateFolder state{dir.File("state")};
    std::string folder, path;
    bool mounted = false;
    std::unique_ptr<WithoutPermissionOverride> asAUser;
};

} // namespace

TEST_P(InPlaceKills, LeaveTheOldContentWholeWhereAnOpenTellsOfItUntilASaveCompletes) {
    // Five writes of 64 KiB at most, over a file longer than the new content.
    const std::vector<uint8_t> first = Content(300'000, 2), second = Content(300'000, 3),
                               saved = Content(200'000, 4);
    // The 300'000 bytes take four writes of 65'536, which make 262'144, and a fifth of 37'856. The
    // last 100'000 bytes of the old file have to be cut off as well, so having all the new bytes
    // written doesn't yet make the file whole.
    for (Stop stop : kInPlaceStops) {
        SCOPED_TRACE(StopName(stop));
        // Each round starts from the same whole content, written into the same file so that its
        // inode and second name stay.
        PutFile(path, old);
        ASSERT_TRUE(calls.SaveKilledAt(stop, path, first));
        EXPECT_TRUE(ToldOfExactlyWhenTorn(old, first, old)) << "after the kill";
        // The next save is of the file as it was opened, and is killed part-way too: the
        // whole copy is still what the file held before the first (or, where that one
        // wrote its content whole, that content).
        const std::vector<uint8_t> between = ReadFile(path);
        ASSERT_TRUE(calls.SaveKilledAt(Stop::AfterMiddleWrite, path, second));
        // If the first kill came before any byte was changed, between equals old and old is
        // expected as well. If it left the file torn, a second save that backed up what it found
        // would lose the only whole copy; this is the mistake the check is for.
        EXPECT_TRUE(ToldOfExactlyWhenTorn(between, second, between == first ? first : old))
            << "after a second save killed part-way";

        // The save that completes goes through the other name where there is one: a save
        // through any name ends the file's backups.
        const std::string other = folder + "/other.syx";
        std::string error;
        ASSERT_TRUE(WriteFileSafely(std::filesystem::exists(other) ? other : path, saved, error))
            << error;
        EXPECT_EQ(ReadFile(path), saved);
        EXPECT_FALSE(BackupOf(path));
        EXPECT_EQ(Others(), std::vector<std::string>{}) << Joined(Others());
        // Two killed saves lie behind this one, so a single completed save has to clear away what
        // both of them left.
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
        EXPECT_EQ(IdentityOf(path).inode, calls.targetInode) << "the same file";
    }
    // Killed while the backup is made, the file is untouched and nothing is left beside
    // it. (Each kind of folder makes its backup through some of these steps only.)
    for (Stop stop : kMakingStops) {
        SCOPED_TRACE(StopName(stop));
        PutFile(path, old);
        // False means that this kind of folder never came to that step: the save then ran to its
        // end, and the file must hold the new content instead of the old.
        const bool killed = calls.SaveKilledAt(stop, path, first);
        EXPECT_EQ(ReadFile(path), killed ? old : first);
        EXPECT_EQ(Others(), std::vector<std::string>{}) << Joined(Others());
    }
    std::string error;
    // The loop looked at the file's own folder only. The state folder is judged here, after a save
    // that nothing stops has had the chance to clear up after the kills.
    ASSERT_TRUE(WriteFileSafely(path, saved, error)) << error;
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

INSTANTIATE_TEST_SUITE_P(SafeFileWrite, InPlaceKills,
                         ::testing::Values(InPlaceBecause::HardLinked,
                                           InPlaceBecause::HardLinkedNoUnnamed,
                                           InPlaceBecause::HardLinkedOnRamfs,
                                           InPlaceBecause::Unwritable),
                         [](const auto& info) {
                             // The names become part of the test names, where GoogleTest takes
                             // letters, digits and underscores and wants each to be different. A
                             // new kind needs a case here and a place in the values above.
                             switch (info.param) {
                             case InPlaceBecause::HardLinked:
                                 return "HardLinked";
                             case InPlaceBecause::HardLinkedNoUnnamed:
                                 return "HardLinkedWithoutUnnamedFiles";
                             case InPlaceBecause::HardLinkedOnRamfs:
                                 return "HardLinkedOnRamfs";
                             case InPlaceBecause::Unwritable:
                                 return "InAFolderTheSaverMayNotWrite";
                             }
                             // Reached only by a value outside the enumeration; the lambda has to
                             // return something on that path too.
                             return "";
                         });

TEST(SafeFileWrite, ABackupNamedByAFailedInPlaceSaveStaysUntilASaveCompletes) {
    StoppingCalls calls;
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old = Content(200'000, 1), torn = Content(300'000, 2);
    PutFile(path, old);
    std::filesystem::create_hard_link(path, dir.File("other.syx"));
    calls.targetInode = IdentityOf(path).inode;
    // The disk fills after the first chunk of the new content: the old one can't be
    // put back either.
    calls.failFrom = 2;
    std::string error;
    // The second save starts from a file the first one tore. Its backup must still hold the old
    // content: a fresh copy taken now would keep torn bytes.
    for (int save = 0; save < 2; ++save) {
        // The count starts anew for each save, so that each gets its first write through and fails
        // from the second on. Left running, it would make the second save fail at its first write.
        calls.targetWrites = 0;
        EXPECT_FALSE(WriteFileSafely(path, torn, error)) << "save " << save;
        const std::optional<Backup> backup = BackupOf(path);
        ASSERT_TRUE(backup) << "save " << save;
        EXPECT_EQ(ReadFile(backup->path), old) << "save " << save;
        // The reason and the backup's place are on two lines of one message. The path is compared
        // with what BackupOf found, so the user is told of the very file an open would offer.
        EXPECT_NE(error.find("No space left on device\nIts old content is kept in \"" +
                             backup->path.string() + "\""),
                  std::string::npos)
            << error;
    }
    calls.failFrom = 0;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{"other.syx", "set.syx", "state"}));
    EXPECT_EQ(state.Left(), std::vector<std::string>{});
}

TEST(SafeFileWrite, ARestoreReadsTheBackupItFoundAndNothingPutInItsPlace) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string path = dir.File("set.syx"), secret = dir.File("secret");
    const std::vector<uint8_t> old = Content(200'000, 1);
    PutFile(secret, {'s', 'e', 'c', 'r', 'e', 't'});
    // One round puts a link in the backup's place and the other leaves the backup alone; the
    // second proves that the refusal in the first comes from the swap and not from the set-up.
    for (bool swapped : {true, false}) {
        SCOPED_TRACE(swapped ? "a link put in the backup's place" : "the backup found");
        PutFile(path, old);
        std::filesystem::create_hard_link(path, dir.File("other.syx"));
        {
            // Kept to this block so that the failing writes end with it: the restore below has to
            // write to the same file.
            StoppingCalls calls;
            calls.targetInode = IdentityOf(path).inode;
            calls.failFrom = 2;
            std::string error;
            ASSERT_FALSE(WriteFileSafely(path, Content(300'000, 2), error));
        }
        // The backup has to be found although the file has lost the second name it had when the
        // backup was made. Removing the name also lets the next round make it again.
        std::filesystem::remove(dir.File("other.syx"));
        const std::vector<uint8_t> torn = ReadFile(path);
        const std::optional<Backup> backup = BackupOf(path);
        ASSERT_TRUE(backup);
        // The path stays the one that was found but now leads to another file. A restore that
        // trusted the path would copy that file's six bytes into set.syx.
        if (swapped) {
            std::filesystem::remove(backup->path);
            std::filesystem::create_symlink(secret, backup->path);
        }
        EXPECT_EQ(RestoreBackup(*backup, path),
                  swapped ? RestoreResult::BackupChanged : RestoreResult::Restored);
        // A refused restore has to leave the file just as it was, torn but unchanged, so the check
        // is against the bytes read before it and not merely against the other file's.
        EXPECT_EQ(ReadFile(path), swapped ? torn : old);
        EXPECT_FALSE(!swapped && BackupOf(path));
        // Takes away the link itself and not the file it leads to. After a restore that already
        // removed the backup, remove merely returns false.
        std::filesystem::remove(backup->path);
    }
}

TEST(SafeFileWrite, WithoutAttributesTheUsersFilesNamedLikeWorkFilesAreKept) {
    struct Case {
        const char* what;
        bool ramfs;
    };
    // The case that needs no mount comes first, so it has run by the time a refused mount skips
    // the rest.
    for (const Case c : {Case{"files that take no attributes", false}, Case{"ramfs", true}}) {
        SCOPED_TRACE(c.what);
        StoppingCalls calls;
        TempFolder dir;
        StateFolder state(dir.File("state"));
        const std::string folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        if (c.ramfs && ::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
            GTEST_SKIP() << "ramfs can't be mounted here (" << std::strerror(errno)
                         << "); the case played without attributes ran";
        // Played on the ordinary disk only; ramfs is left to behave as it does by itself.
        calls.noAttributes = calls.noUnnamedFiles = !c.ramfs;
        const std::string path = folder + "/x";
        PutFile(path, {1});
        // Empty files under the names earlier versions gave their work files, and one
        // named as this one names them: the user's, as nothing lists them.
        for (const char* name : {"/.x.save", "/.x.0123456789ab"}) PutFile(folder + name, {});
        std::string error;
        EXPECT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{2}, error)) << error;
        EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{2}));
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{".x.0123456789ab", ".x.save", "x"}));
        // Has to happen within the round: dir goes at its end, and a folder that something is
        // mounted on can't be removed.
        if (c.ramfs) ::umount2(folder.c_str(), MNT_DETACH);
    }
}

namespace {
// Neither the file's owner nor, with the groups given below, a member of the band, so this user's
// access depends on the entry in the list.
constexpr uid_t OtherUid = 4002;
}

TEST(SafeFileWrite, TheAccessListAndAttributesOfAFileStayWithItsOwnerAndItsGroupsSaves) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play three users";
    const SaveStates states;
    // The owner and the band may write, another user too, by the list; others nothing.
    const std::string list = AccessList({{kUserObj, 6, kNoId},
                                         {kUser, 6, OtherUid},
                                         {kGroupObj, 6, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOther, 0, kNoId}});
    struct Case {
        const char* what;
        bool byOwner;
    };
    for (const Case& c :
         {Case{"saved by its owner", true}, Case{"saved by a member of its group", false}}) {
        TempFolder dir;
        const std::string folder = MakeBandFolder(dir.File("")), path = folder + "/set.syx";
        ::chmod(folder.c_str(), 0771); // the other user reaches the file by its name
        PutFile(path, std::vector<uint8_t>(300, 7));
        GiveToOwner(path);
        ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0),
                  0)
            << std::strerror(errno);
        // The 8 is the length of "live set" without its closing zero.
        ASSERT_EQ(::setxattr(path.c_str(), "user.comment", "live set", 8, 0), 0);
        // Read back from the disk after both were set, so the comparison covers the list and the
        // comment in the form the file system gives them.
        const std::map<std::string, std::string> before = Attributes(path);
        const FileIdentity was = IdentityOf(path);
        bool saved = false;
        std::string error;
        const std::vector<uint8_t> bytes{1, 2, 3};
        const auto save = [&] { saved = WriteFileSafely(path, bytes, error); };
        if (c.byOwner)
            AsOwner(save);
        else
            AsSaver(save);
        ASSERT_TRUE(saved) << c.what << ": " << error;
        EXPECT_EQ(ReadFile(path), bytes) << c.what;
        EXPECT_EQ(Attributes(path), before) << c.what;
        EXPECT_EQ(IdentityOf(path).mode, was.mode) << c.what;
        EXPECT_EQ(IdentityOf(path).uid, was.uid) << c.what;
        EXPECT_EQ(IdentityOf(path).gid, was.gid) << c.what;
        // Asks the system as that user, since an attribute with the right bytes matters only if it
        // still grants the access. The last digit of the folder's 0771 lets the user reach the
        // file by its path.
        bool otherMayWrite = false;
        AsUser(OtherUid, OtherUid, {OtherUid},
               [&] { otherMayWrite = ::access(path.c_str(), W_OK) == 0; });
        EXPECT_TRUE(otherMayWrite) << c.what;
        EXPECT_EQ(NamesIn(std::filesystem::path(path).parent_path()),
                  std::vector<std::string>{"set.syx"})
            << c.what;
    }
}

TEST(SafeFileWrite, AFileTheSaverMayWriteInAFolderTheSaverMayNotIsWrittenInPlace) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play two users";
    TempFolder dir;
    ::chmod(dir.File("").c_str(), 0755);
    // The folder's 0755 gives the saver no right to make or rename anything in it, while the
    // file's 0666 lets its bytes be written. Going over the file itself is the one way left.
    const std::string folder = dir.File("theirs"), path = folder + "/set.syx";
    ::mkdir(folder.c_str(), 0755);
    PutFile(path, std::vector<uint8_t>(300, 7));
    ::chown(folder.c_str(), OwnerUid, OwnerGid);
    ::chown(path.c_str(), OwnerUid, OwnerGid);
    ::chmod(path.c_str(), 0666);
    // The save runs as the saver and can put nothing beside the file, so the state folder is
    // handed to the saver to keep the backup in.
    StateFolder state(dir.File("state"));
    ::chown(state.Path().c_str(), SaverUid, SaverGid);
    bool saved = false;
    std::string error;
    const std::vector<uint8_t> bytes{1, 2, 3};
    AsSaver([&] { saved = WriteFileSafely(path, bytes, error); });
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(ReadFile(path), bytes);
    const FileIdentity now = IdentityOf(path);
    // A file made by the saver would be the saver's, and an ordinary user can't give a file away,
    // so the owner's id here shows that the old file was kept.
    EXPECT_EQ(now.uid, OwnerUid);
    EXPECT_EQ(now.gid, OwnerGid);
    EXPECT_EQ(now.mode, 0666u);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"set.syx"});
    EXPECT_EQ(state.Left(), std::vector<std::string>{});
}

// Where the file system refuses to change a file's mode (FAT: ENOSYS through FUSE, EPERM
// for a mode it can't hold), every file there has the mode it gives: a new file is made
// and a file replaced, never written over in place for that alone.
TEST(SafeFileWrite, AFileSystemThatRefusesModesHasItsFilesMadeAndReplacedAsAnywhere) {
    for (const int refusal : {ENOSYS, EPERM}) {
        SCOPED_TRACE(std::strerror(refusal));
        TempFolder dir;
        StateFolder state(dir.File("state"));
        StoppingCalls calls;
        calls.modesRefused = refusal;
        calls.noUnnamedFiles = true; // as on FAT: the mode a new file gets is learnt, then set
        const std::string made = dir.File("new.syx"), set = dir.File("set.syx");
        std::string error;
        EXPECT_TRUE(WriteFileSafely(made, std::vector<uint8_t>{1, 2}, error)) << error;
        EXPECT_EQ(ReadFile(made), (std::vector<uint8_t>{1, 2}));
        PutFile(set, Content(100'000, 1));
        // Lets calls recognise a write to the old file. The kill below waits for the first such
        // write, so a save that replaces the file never sets it off.
        calls.targetInode = IdentityOf(set).inode;
        // False means that the save ran to its end without one write to the old inode, which is
        // how replacing is told from writing in place when both leave the same bytes.
        EXPECT_FALSE(calls.SaveKilledAt(Stop::AfterFirstWrite, set, Content(90'000, 2)))
            << "written over in place";
        EXPECT_EQ(ReadFile(set), Content(90'000, 2));
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
    }
}

// Looking for a file's backup, as every open does, makes no state folder; nor does a
// save that replaces the file, which needs no backup.
TEST(SafeFileWrite, LookingForABackupMakesNoFolder) {
    TempFolder dir;
    // Just a name: no folder is made for it, unlike with StateFolder, so whatever appears there
    // was made by the calls under test.
    const std::string state = dir.File("state");
    SetSaveStateFolder(state);
    const std::string path = dir.File("set.syx");
    PutFile(path, {1, 2, 3});
    EXPECT_FALSE(BackupOf(path));
    // Clearing up with nothing to clear has to do without the folder too.
    RemoveLeftovers();
    std::string error;
    EXPECT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    SetSaveStateFolder("");
    EXPECT_FALSE(std::filesystem::exists(state + "/backups"));
}
