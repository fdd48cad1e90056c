// Saves, and writes of the program's own files, killed at every step (as SIGKILL or a
// power cut ends them) on each kind of ground the writer meets: the file keeps its old
// content or has the new one whole, and what a killed write left is removed by the next.

#include "filewriter/OwnFiles.h"
#include "filewriter/inner/WorkFiles.h"
#include "savetexts/WriteErrorTexts.h"

#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include "../patchdata/WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

namespace {

// Where the kills happen: a file system as the writer meets it.
enum class Ground {
    Unnamed,     // the test folder's own: unnamed work files, extended attributes
    NamedPlayed, // the same, played without unnamed files or attributes (a FAT stick)
    Ramfs,       // a ramfs mount: no user extended attributes
    // Played as FUSE file systems are: no unnamed files and no rename flags (bindfs), and
    // no hard links either (exFAT and FAT through FUSE).
    NoRenameFlagsPlayed,
    NoLinksPlayed,
    HardLinked, // the target having a second name: written in place
    Unwritable, // a folder the saver may not write: written in place
    // A folder where names can be made but not removed (chattr +a), and the same played
    // without unnamed files: new files are made at their names, files there written in place.
    AppendOnly,
    AppendOnlyNoUnnamedPlayed,
};

class KilledSaves : public ::testing::TestWithParam<Ground> {
  protected:
    void SetUp() override {
        folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        if (Is(Ground::Ramfs)) {
            if (::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
                GTEST_SKIP() << "ramfs can't be mounted here (" << std::strerror(errno)
                             << "); the NamedPlayed case plays a file system without them";
            mounted = true;
        }
        calls.noUnnamedFiles = Is(Ground::NamedPlayed) || Is(Ground::NoRenameFlagsPlayed) ||
                               Is(Ground::NoLinksPlayed) || Is(Ground::AppendOnlyNoUnnamedPlayed);
        calls.noAttributes = Is(Ground::NamedPlayed);
        calls.noRenameFlags = Is(Ground::NoRenameFlagsPlayed) || Is(Ground::NoLinksPlayed);
        calls.noHardLinks = Is(Ground::NoLinksPlayed);
        calls.namingFolder = folder;
    }
    void TearDown() override {
        asAUser.reset();
        if (appendOnly) SetAppendOnly(folder, false);
        ::chmod(folder.c_str(), 0755);
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    bool Is(Ground ground) const { return GetParam() == ground; }
    bool KeepsNames() const {
        return Is(Ground::AppendOnly) || Is(Ground::AppendOnlyNoUnnamedPlayed);
    }
    bool InPlace() const {
        return Is(Ground::HardLinked) || Is(Ground::Unwritable) || KeepsNames();
    }
    // Whether a new file is made at its very name here.
    bool AtItsName() const {
        return Is(Ground::NoLinksPlayed) || Is(Ground::AppendOnlyNoUnnamedPlayed);
    }
    // Steps a write on this ground never comes to: without unnamed files there is no link
    // of one, and an in-place save's backup is unnamed where files can be.
    bool NeverAt(Stop stop) const {
        return (stop == Stop::AtLink && calls.noUnnamedFiles) ||
               (stop == Stop::AtRename && InPlace() && !calls.noUnnamedFiles);
    }
    // Lays the ground: the folder made append-only, or the saver's right to write it taken.
    void Lay() {
        if (KeepsNames()) {
            appendOnly = SetAppendOnly(folder, true);
            if (!appendOnly) GTEST_SKIP() << "no append-only folder can be made here";
        }
        if (!Is(Ground::Unwritable)) return;
        ::chmod(folder.c_str(), 0555);
        asAUser = std::make_unique<WithoutPermissionOverride>();
    }
    std::string In(const std::string& name) const { return folder + "/" + name; }
    // The names in the folder that are neither the target, its second name, the new
    // files the test makes nor the user's own files.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> out;
        for (const std::string& name : NamesIn(folder))
            if (name != "set.syx" && name != "other.syx" && !name.starts_with("new-") &&
                !name.starts_with(".set.syx.keep"))
                out.push_back(name);
        return out;
    }

    StoppingCalls calls;
    TempFolder dir;
    StateFolder state{dir.File("state")};
    std::string folder;
    bool mounted = false, appendOnly = false;
    std::unique_ptr<WithoutPermissionOverride> asAUser;
};

// What a kill may leave at a new file's name: nothing, the file whole, or, where it is
// made at its very name in a folder that keeps every name, the part of it written.
bool NothingOrWhole(const std::string& path, const std::vector<uint8_t>& bytes, bool part) {
    if (!std::filesystem::exists(path)) return true;
    const std::vector<uint8_t> now = ReadFile(path);
    return now == bytes || (part && now.size() <= bytes.size() &&
                            std::equal(now.begin(), now.end(), bytes.begin()));
}

} // namespace

TEST_P(KilledSaves, LeaveAtMostOneWorkFileAndTheTargetOldOrWholeNew) {
    const std::string path = In("set.syx");
    const std::vector<uint8_t> old(100, 7), killed(5000, 1), saved{4, 4};
    PutFile(path, old);
    if (Is(Ground::HardLinked)) std::filesystem::create_hard_link(path, In("other.syx"));
    // The user's own, though they look like the writer's; one empty.
    PutFile(In(".set.syx.keep"), {1});
    PutFile(In(".set.syx.keep.save"), {});
    Lay();
    if (IsSkipped()) return;

    for (int round = 0; round < 2; ++round)
        for (Stop stop : kMakingStops) {
            if (NeverAt(stop)) continue;
            ASSERT_TRUE(calls.SaveKilledAt(stop, path, killed)) << StopName(stop);
            EXPECT_EQ(ReadFile(path), old) << StopName(stop);
            EXPECT_LE(WorkFiles().size(), 1u) << StopName(stop) << ": " << Joined(WorkFiles());
            if (InPlace()) {
                EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
            }
        }

    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, saved, error)) << error;
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
    EXPECT_EQ(ReadFile(In(".set.syx.keep")), (std::vector<uint8_t>{1}));
    EXPECT_TRUE(std::filesystem::exists(In(".set.syx.keep.save")));
    if (Is(Ground::HardLinked)) {
        EXPECT_EQ(ReadFile(In("other.syx")), saved);
    }
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

TEST_P(KilledSaves, ANewFileKilledAtAnyStepIsNotThereOrWhole) {
    if (Is(Ground::HardLinked) || Is(Ground::Unwritable))
        GTEST_SKIP() << "no new file is made here";
    Lay();
    if (IsSkipped()) return;
    const std::vector<uint8_t> killed(5000, 1);
    int n = 0;
    for (int round = 0; round < 2; ++round)
        for (Stop stop : kMakingStops) {
            SCOPED_TRACE(StopName(stop));
            // A name of its own each time: a folder that keeps every name can't be emptied.
            const std::string path = In("new-" + std::to_string(++n) + ".syx");
            const bool ended = calls.SaveKilledAt(stop, path, killed);
            if (!ended) {
                EXPECT_EQ(ReadFile(path), killed) << "a step this save does not take";
                continue;
            }
            // Made at its name, a part may be there until a later write removes it.
            EXPECT_TRUE(NothingOrWhole(path, killed, AtItsName()));
            RemoveLeftovers();
            EXPECT_TRUE(NothingOrWhole(path, killed, KeepsNames()));
            EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
        }
    std::string error;
    const std::string path = In("new-last.syx");
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

// The program's own files (settings, plug-in lists, favourites) are written as a save's
// replacement is: killed at any step, the old content or the new is there whole, and the
// next write removes what the killed one left. Where a file renamed over it would not be
// what it was (a second name, a folder the user may not write or that keeps every name),
// it is left as it is, and nothing is left beside it.
TEST_P(KilledSaves, AnOwnFileKilledAtAnyStepIsOldOrWholeAndLeavesNothing) {
    const std::string path = In("set.syx");
    const std::string old = "old=1\n", killed(5000, 'k'), written = "new=2\n";
    PutFile(path, std::vector<uint8_t>(old.begin(), old.end()));
    if (Is(Ground::HardLinked)) std::filesystem::create_hard_link(path, In("other.syx"));
    Lay();
    if (IsSkipped()) return;
    const auto text = [&] {
        const std::vector<uint8_t> bytes = ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    };
    for (Stop stop : kMakingStops) {
        SCOPED_TRACE(StopName(stop));
        const bool ended = calls.KilledAt(stop, [&] { (void)WriteOwnFile(path, killed); });
        EXPECT_EQ(text(), ended || InPlace() ? old : killed);
        EXPECT_LE(WorkFiles().size(), 1u) << Joined(WorkFiles());
        if (!ended && !InPlace()) PutFile(path, std::vector<uint8_t>(old.begin(), old.end()));
    }
    const OwnFileWrite last = WriteOwnFile(path, written);
    EXPECT_EQ(bool(last), !InPlace()) << std::strerror(last.error);
    EXPECT_EQ(text(), InPlace() ? old : written);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

INSTANTIATE_TEST_SUITE_P(SafeFileWrite, KilledSaves,
                         ::testing::Values(Ground::Unnamed, Ground::NamedPlayed, Ground::Ramfs,
                                           Ground::NoRenameFlagsPlayed, Ground::NoLinksPlayed,
                                           Ground::HardLinked, Ground::Unwritable,
                                           Ground::AppendOnly, Ground::AppendOnlyNoUnnamedPlayed),
                         [](const auto& info) {
                             switch (info.param) {
                             case Ground::Unnamed:
                                 return "WithUnnamedFiles";
                             case Ground::NamedPlayed:
                                 return "WithoutUnnamedFilesOrAttributesPlayed";
                             case Ground::Ramfs:
                                 return "OnRamfs";
                             case Ground::NoRenameFlagsPlayed:
                                 return "WithoutRenameFlagsPlayed";
                             case Ground::NoLinksPlayed:
                                 return "WithoutRenameFlagsOrHardLinksPlayed";
                             case Ground::HardLinked:
                                 return "HardLinkedInPlace";
                             case Ground::Unwritable:
                                 return "InAFolderTheSaverMayNotWrite";
                             case Ground::AppendOnly:
                                 return "InAnAppendOnlyFolder";
                             case Ground::AppendOnlyNoUnnamedPlayed:
                                 return "InAnAppendOnlyFolderWithoutUnnamedFilesPlayed";
                             }
                             return "";
                         });
