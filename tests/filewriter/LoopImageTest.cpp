// Backups on real file systems in images the test makes and attaches to loop devices
// (ext4 with and without birth times, XFS, btrfs, and exFAT and FAT through FUSE): one
// found again after the image is mounted from another device (as a USB stick comes back
// as another sdX), and none offered for a later file given the inode of the file it was
// made of.

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "FuseMount.h"
#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace rw;
using namespace rw::test;

namespace {

// Runs a system command; its first line of output, or nothing when it failed.
std::optional<std::string> RunCommand(const std::vector<std::string>& command) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text.substr(0, text.find('\n'));
}

// A file system in an image, and how it is made and mounted.
struct Image {
    const char* what;
    std::vector<std::string> mkfs; // before the image's path
    const char* type = nullptr;    // for the kernel's mount
    std::vector<std::string> fuse; // else the FUSE daemon, before the device and the folder
    bool hardLinks = true;
};

class LoopImage : public ::testing::TestWithParam<Image> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can attach loop devices and mount";
        if (::access("/dev/loop-control", F_OK) != 0) GTEST_SKIP() << "no loop devices here";
        const Image& image = GetParam();
        if (!image.fuse.empty() && ::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "no /dev/fuse here";
        imagePath = dir.File("disk.img");
        mountPoint = dir.File("mnt");
        ::mkdir(mountPoint.c_str(), 0755);
        std::vector<std::string> mkfs = image.mkfs;
        mkfs.push_back(imagePath);
        PutFile(imagePath, {});
        // XFS takes no less than 300 MB; the image is sparse.
        if (::truncate(imagePath.c_str(), off_t(320) << 20) != 0 || !RunCommand(mkfs))
            GTEST_SKIP() << "no image can be made here (" << image.mkfs[0] << ")";
        if (!Attach() || !MountLast())
            GTEST_SKIP() << "the image can't be attached or mounted (" << image.what << ")";
    }
    void TearDown() override {
        Unmount();
        for (const std::string& device : devices) RunCommand({"losetup", "-d", device});
    }
    bool Attach() {
        const std::optional<std::string> device =
            RunCommand({"losetup", "-f", "--show", imagePath});
        if (device) devices.push_back(*device);
        return device.has_value();
    }
    bool MountLast() {
        const Image& image = GetParam();
        if (image.type) {
            mounted =
                ::mount(devices.back().c_str(), mountPoint.c_str(), image.type, 0, nullptr) == 0;
            return mounted;
        }
        std::vector<std::string> command = image.fuse;
        command.insert(command.end(), {devices.back(), mountPoint});
        fuse = std::make_unique<FuseMount>(command, mountPoint);
        return bool(*fuse);
    }
    bool Unmount() {
        if (fuse) fuse.reset();
        if (mounted && ::umount2(mountPoint.c_str(), 0) != 0) return false;
        mounted = false;
        return true;
    }
    // Mounts the image from another loop device, as the one before is let go.
    bool MoveToAnotherDevice() {
        if (!Unmount()) return false;
        // A FUSE daemon writes through the device's own cache, which the next device does
        // not read: what it wrote is put on the image first.
        RunCommand({"blockdev", "--flushbufs", devices.front()});
        if (!Attach()) return false;
        RunCommand({"losetup", "-d", devices.front()});
        devices.erase(devices.begin());
        return MountLast();
    }
    // A save over the file at path, written in place (a second name where the disk has
    // them, else a folder the saver may not write), cut short by a full disk after its
    // first chunk: its old content is left in its backup only.
    void Tear(const std::string& path, const std::vector<uint8_t>& old) {
        PutFile(path, old);
        StoppingCalls calls;
        if (GetParam().hardLinks)
            std::filesystem::create_hard_link(path, path + ".gig");
        else
            calls.unwritableFolder = mountPoint;
        EXPECT_TRUE(calls.CutShortInPlace(path, Content(300'000, 99)));
        if (GetParam().hardLinks) std::filesystem::remove(path + ".gig");
    }

    TempFolder dir;
    StateFolder state{dir.File("state")};
    std::string imagePath, mountPoint;
    std::vector<std::string> devices;
    bool mounted = false;
    std::unique_ptr<FuseMount> fuse;
};

} // namespace

TEST_P(LoopImage, ATornSetsBackupIsFoundAndRestoredFromAnotherDevice) {
    const std::string path = mountPoint + "/set.syx";
    const std::vector<uint8_t> old = Content(200'000, 1);
    Tear(path, old);
    ASSERT_TRUE(BackupOf(path));
    ASSERT_TRUE(MoveToAnotherDevice());
    const std::optional<Backup> backup = BackupOf(path);
    ASSERT_TRUE(backup) << "not told of after the move";
    EXPECT_EQ(RestoreBackup(*backup, path), RestoreResult::Restored) << std::strerror(errno);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_FALSE(BackupOf(path));
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

TEST_P(LoopImage, ALaterFileGivenTheInodeOfATornOneIsNotTakenForIt) {
    if (!GetParam().hardLinks) GTEST_SKIP() << "shown where the disk keeps hard links";
    const std::string song = mountPoint + "/song.syx", other = mountPoint + "/other.syx";
    const std::vector<uint8_t> songs = Content(200'000, 1), others = Content(150'000, 5);
    Tear(song, songs);
    const ino_t inode = Inode(song);
    std::filesystem::remove(song);
    PutFile(other, others);
    if (Inode(other) != inode) GTEST_SKIP() << "the disk gave the later file another inode";
    EXPECT_FALSE(BackupOf(other)) << "the torn file's backup is offered for another";

    // A save of the later file cut short keeps the later file's own old content.
    std::filesystem::create_hard_link(other, other + ".gig");
    StoppingCalls calls;
    calls.targetInode = inode;
    ASSERT_TRUE(calls.SaveKilledAt(Stop::AfterFirstWrite, other, Content(300'000, 6)));
    const std::optional<Backup> backup = BackupOf(other);
    ASSERT_TRUE(backup);
    EXPECT_EQ(ReadFile(backup->path), others);

    // The later file saved whole ends its own backup, not the torn one's.
    std::string error;
    ASSERT_TRUE(WriteFileSafely(other, others, error)) << error;
    EXPECT_FALSE(BackupOf(other));
    const std::vector<std::string> left = state.Left();
    ASSERT_EQ(left.size(), 1u) << "the torn file's backup ended by another's save";
    EXPECT_EQ(ReadFile(state.Path() + "/backups/" + left[0] + "/song.syx"), songs);
}

// A new set (received from the unit, downloaded, an archive's entry) is saved on every
// disk: on exFAT and FAT through FUSE neither unnamed files, rename flags nor hard links
// are taken, and the set is made at its very name, which fails where another program's
// file took the name meanwhile.
TEST_P(LoopImage, ANewSetGetsItsNameButNeverOverAFileThatAppeared) {
    const std::string set = mountPoint + "/new.syx", other = mountPoint + "/other.syx";
    const std::vector<uint8_t> bytes = Content(200'000, 3), theirs{'t'};
    std::string error;
    ASSERT_TRUE(WriteFileSafely(set, bytes, error)) << error;
    StoppingCalls calls;
    calls.namingFolder = mountPoint;
    calls.beforeNaming = [&] { PutFile(other, theirs); };
    EXPECT_FALSE(WriteFileSafely(other, bytes, error));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(other), theirs);
    ASSERT_TRUE(Unmount() && MountLast()) << "mounted again, the set is read from the disk";
    EXPECT_TRUE(ReadFile(set) == bytes);
    std::vector<std::string> names = NamesIn(mountPoint);
    std::erase(names, "lost+found");
    EXPECT_EQ(names, (std::vector<std::string>{"new.syx", "other.syx"}));
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

INSTANTIATE_TEST_SUITE_P(
    SafeFileWrite, LoopImage,
    ::testing::Values(
        Image{"Ext4WithoutBirthTimes", {"mkfs.ext4", "-q", "-F", "-I", "128"}, "ext4", {}},
        Image{"Ext4WithBirthTimes", {"mkfs.ext4", "-q", "-F", "-I", "256"}, "ext4", {}},
        // Its file system id is made from the device number.
        Image{"Xfs", {"mkfs.xfs", "-q", "-f"}, "xfs", {}},
        Image{"Btrfs", {"mkfs.btrfs", "-q", "-f"}, "btrfs", {}},
        Image{"ExfatThroughFuse", {"mkfs.exfat"}, nullptr, {"mount.exfat-fuse", "-d"}, false},
        Image{"FatThroughFuse", {"mkfs.vfat"}, nullptr, {"fusefat", "-f", "-o", "rw+"}, false}),
    [](const auto& info) { return std::string(info.param.what); });
