// A set torn by a save cut short, judged by its bytes: what a torn mix of the old and the
// new content is; its backup outlives any clock, a mend by a copy over it ends the
// question, a sparse set's backup keeps its holes, and a Restore killed part-way leaves
// the backup for the next.

#include "filewriter/Backups.h"
#include "filewriter/inner/TornBytes.h"
#include "savetexts/WriteErrorTexts.h"

#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include "../patchdata/TwoUsers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

constexpr std::time_t kDay = 24 * 60 * 60;

std::vector<uint8_t> Joined(const std::vector<uint8_t>& head, const std::vector<uint8_t>& tail,
                            std::size_t at) {
    std::vector<uint8_t> out(head.begin(), head.begin() + std::ptrdiff_t(at));
    out.insert(out.end(), tail.begin() + std::ptrdiff_t(at), tail.end());
    return out;
}

// A set with a second name, so that it is saved in place, whose save the disk cut short
// after chunks of 64 KiB of the new content: its old content is whole in the backup only.
void Tear(StoppingCalls& calls, const std::string& path, const std::vector<uint8_t>& old,
          const std::vector<uint8_t>& written, int chunks = 1) {
    PutFile(path, old);
    std::filesystem::create_hard_link(path, path + ".gig");
    EXPECT_TRUE(calls.CutShortInPlace(path, written, chunks));
    std::filesystem::remove(path + ".gig");
}

// The room the files below folder take on disk.
uint64_t RoomTaken(const std::string& folder) {
    uint64_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0) bytes += uint64_t(st.st_blocks) * 512;
    }
    return bytes;
}

// Whether the two files hold the same bytes, read a piece at a time.
bool SameBytes(const std::string& a, const std::string& b) {
    const Descriptor one(::open(a.c_str(), O_RDONLY)), two(::open(b.c_str(), O_RDONLY));
    std::vector<char> x(1 << 20), y(1 << 20);
    for (;;) {
        const ssize_t n = ::read(one.Get(), x.data(), x.size());
        const ssize_t m = ::read(two.Get(), y.data(), y.size());
        if (n != m || n < 0) return false;
        if (n == 0) return true;
        if (std::memcmp(x.data(), y.data(), std::size_t(n)) != 0) return false;
    }
}

// Every file and folder below folder stamped at when, as a clock that was then would
// have stamped them.
void StampAll(const std::string& folder, std::time_t when) {
    const timespec at[2] = {{when, 0}, {when, 0}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        ::utimensat(AT_FDCWD, e.path().c_str(), at, AT_SYMLINK_NOFOLLOW);
}

class TornSet : public ::testing::Test {
  protected:
    // A save of another set, as the user makes any day.
    void SaveAnother() {
        std::string error;
        EXPECT_TRUE(WriteFileSafely(dir.File("other.syx"), Content(1000, 9), error)) << error;
    }

    StoppingCalls calls;
    TempFolder dir;
    StateFolder state{dir.File("state")};
    const std::string live = dir.File("live.syx");
    // Forty patches, and the same set with one edited.
    const std::vector<uint8_t> old = Content(40 * 5000, 1), edited = Content(40 * 5000, 2);
};

} // namespace

TEST(TornBytes, AMixOfTheOldAndTheNewIsTornAndNothingElseIs) {
    const std::vector<uint8_t> old = Content(200'000, 1), longer = Content(300'000, 2),
                               shorter = Content(150'000, 3);
    std::vector<uint8_t> notOnDisk = longer; // extended, its last bytes not written yet
    std::fill(notOnDisk.begin() + 250'000, notOnDisk.end(), 0);
    std::vector<uint8_t> oneByteOff = Joined(longer, old, 65536);
    oneByteOff[1000] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        FileBytes expected;
    };
    const Case cases[] = {
        {"the old content", old, FileBytes::Old},
        {"the new content", longer, FileBytes::New},
        {"the new up to a block, then the old", Joined(longer, old, 65536), FileBytes::Torn},
        {"the new up to any byte, then the old", Joined(longer, old, 100'001), FileBytes::Torn},
        {"the new written past the old's end, then zeros", notOnDisk, FileBytes::Torn},
        {"the shorter new written, not yet cut to its length", Joined(shorter, old, 150'000),
         FileBytes::Torn},
        {"a byte neither old nor new", oneByteOff, FileBytes::Other},
        {"another set of the old one's length", Content(200'000, 7), FileBytes::Other},
        {"shorter than all", std::vector<uint8_t>(old.begin(), old.begin() + 100'000),
         FileBytes::Other},
        {"longer than all", Joined(longer, Content(310'000, 2), 300'000), FileBytes::Other},
    };
    TempFolder dir;
    PutFile(dir.File("old"), old);
    PutFile(dir.File("longer"), longer);
    PutFile(dir.File("shorter"), shorter);
    const Descriptor kept(::open(dir.File("old").c_str(), O_RDONLY));
    const Descriptor one(::open(dir.File("longer").c_str(), O_RDONLY)),
        two(::open(dir.File("shorter").c_str(), O_RDONLY));
    for (const Case& c : cases) {
        PutFile(dir.File("file"), c.file);
        const Descriptor file(::open(dir.File("file").c_str(), O_RDONLY));
        EXPECT_EQ(JudgeBytes(file.Get(), kept.Get(), {one.Get(), two.Get()}), c.expected) << c.what;
    }
}

TEST_F(TornSet, ItsBackupOutlivesAClockMovedAMonthOnOrBackTo1970) {
    const std::time_t now = ::time(nullptr);
    struct Case {
        const char* what;
        std::optional<std::time_t> tornAt, savedAt; // the clock then; the system's where none
    };
    const Case cases[] = {
        {"the clock a month on at the next save", std::nullopt, now + 31 * kDay},
        {"the clock a year on at the next save", std::nullopt, now + 365 * kDay},
        {"the clock at 1970 when the save was cut short", 2 * kDay, std::nullopt},
        {"the clock at 1970 at the next save", std::nullopt, 2 * kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clock = c.tornAt;
        Tear(calls, live, old, edited);
        // A clock that was wrong stamped what the save made as wrong, too.
        if (c.tornAt) StampAll(state.Path(), *c.tornAt);
        calls.clock = c.savedAt;
        SaveAnother();
        SaveAnother();
        const std::optional<Backup> backup = BackupOf(live);
        ASSERT_TRUE(backup) << "live.syx is torn, and its backup is gone";
        EXPECT_EQ(ReadFile(backup->path), old);
        EXPECT_EQ(RestoreBackup(*backup, live), RestoreResult::Restored);
        EXPECT_EQ(ReadFile(live), old);
        calls.clock.reset();
    }
}

TEST_F(TornSet, OneMendedByACopyOverItIsNoLongerCalledTornNorWrittenOver) {
    Tear(calls, live, old, edited);
    const std::optional<Backup> backup = BackupOf(live);
    ASSERT_TRUE(backup);
    // A newer whole set from a stick, copied over the torn file: the same file still.
    const std::string usb = dir.File("usb.syx");
    const std::vector<uint8_t> newer = Content(41 * 5000, 3);
    PutFile(usb, newer);
    const ino_t inode = IdentityOf(live).inode;
    std::filesystem::copy_file(usb, live, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(IdentityOf(live).inode, inode);

    EXPECT_FALSE(BackupOf(live)) << "a mended set is called torn";
    EXPECT_EQ(RestoreBackup(*backup, live), RestoreResult::FileChanged);
    EXPECT_EQ(ReadFile(live), newer) << "Restore undid the mend";
}

TEST_F(TornSet, ABackupWhoseSetWasMendedOrIsGoneGoesAMonthAfterThatWasFirstSeen) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"mended by a copy over it", [&] { PutFile(live, Content(41 * 5000, 3)); }},
        {"removed", [&] { std::filesystem::remove(live); }},
    };
    const std::time_t now = ::time(nullptr);
    struct Step {
        std::time_t clock;
        bool kept;
    };
    // A clock put back starts the month anew from then.
    const Step steps[] = {{now, true},
                          {now + 29 * kDay, true},
                          {2 * kDay, true},
                          {31 * kDay, true},
                          {33 * kDay, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tear(calls, live, old, edited);
        const std::optional<Backup> backup = BackupOf(live);
        ASSERT_TRUE(backup);
        c.change();
        for (const Step& step : steps) {
            calls.clock = step.clock;
            SaveAnother();
            EXPECT_EQ(std::filesystem::exists(backup->path), step.kept) << step.clock / kDay;
        }
        calls.clock.reset();
    }
}

TEST_F(TornSet, ABackupOfASparseGigabyteSetKeepsItsHoles) {
    // A band member let into the folder truncates the set to 1 GB: 16 kB on disk.
    PutFile(live, old);
    ASSERT_EQ(::truncate(live.c_str(), off_t(1) << 30), 0);
    std::filesystem::create_hard_link(live, live + ".gig");
    calls.targetInode = IdentityOf(live).inode;
    // The save ended once the backup is made, before a byte of the file is written.
    ASSERT_TRUE(calls.SaveKilledAt(Stop::BackupWritten, live, edited));
    EXPECT_LT(RoomTaken(state.Path()), uint64_t(2) << 20) << "the backup holds every zero";
    const std::vector<std::string> kept = state.Left();
    ASSERT_EQ(kept.size(), 1u) << Joined(kept);
    EXPECT_TRUE(SameBytes(state.Path() + "/backups/" + kept[0] + "/live.syx", live));
    EXPECT_FALSE(BackupOf(live)) << "the file is whole";
    std::string error;
    ASSERT_TRUE(WriteFileSafely(live, edited, error)) << error;
    EXPECT_EQ(ReadFile(live + ".gig"), edited);
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

TEST_F(TornSet, ARestoreKilledAtAnyStepLeavesTheBackupToldOfUntilASecondPutsItBack) {
    for (Stop stop : kInPlaceStops) {
        SCOPED_TRACE(StopName(stop));
        // Torn past the old content's end, so that a Restore cuts the file to its length.
        Tear(calls, live, old, Content(300'000, 2), 4);
        const std::optional<Backup> backup = BackupOf(live);
        ASSERT_TRUE(backup);
        ASSERT_TRUE(calls.KilledAt(stop, [&] { RestoreBackup(*backup, live); }));
        if (ReadFile(live) == old) {
            EXPECT_FALSE(BackupOf(live)) << "told of for a whole file";
        } else {
            const std::optional<Backup> again = BackupOf(live);
            ASSERT_TRUE(again) << "the file is torn and its backup not told of";
            EXPECT_EQ(ReadFile(again->path), old);
            EXPECT_EQ(RestoreBackup(*again, live), RestoreResult::Restored);
        }
        EXPECT_EQ(ReadFile(live), old);
        SaveAnother();
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
    }
}
