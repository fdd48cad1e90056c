// Backups kept in the state folder below the home, or in its fallback where the home
// can't have one, as the program sets them up: every place is searched at every open,
// whatever the home's room and permissions are today, and a save that completes ends the
// file's backups wherever they are.

#include "filewriter/Backups.h"
#include "filewriter/inner/StateFolder.h"
#include "savetexts/WriteErrorTexts.h"

#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include "../patchdata/TwoUsers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

class StatePlaces : public ::testing::Test {
  protected:
    void SetUp() override {
        ::chmod(dir.File("").c_str(), 0755);
        ::mkdir(home.c_str(), 0755);
        ::mkdir(sets.c_str(), 0755);
        ::mkdir(shared.c_str(), 0755);
        ::chmod(shared.c_str(), 01777);
    }
    void TearDown() override {
        SetSaveStateFolder("");
        if (mounted) ::umount2(home.c_str(), MNT_DETACH);
    }
    // The places the program gives its saves: the state folder below the home, else one
    // of the user's own in a folder all users share.
    void SetPlaces() const {
        SetSaveStateFolder(stateFolder, shared, "rigwright-" + std::to_string(::geteuid()));
    }
    std::vector<std::string> BackupsIn(const std::string& place) const {
        return NamesIn(place + "/backups");
    }
    std::string Fallback() const { return shared + "/rigwright-" + std::to_string(::geteuid()); }
    // Saves path, with a second name, as a disk that fills part-way cuts it short.
    void Tear(const std::string& path) {
        PutFile(path, old);
        std::filesystem::create_hard_link(path, path + ".gig");
        EXPECT_TRUE(StoppingCalls().CutShortInPlace(path, Content(300'000, 2)));
        std::filesystem::remove(path + ".gig");
    }
    bool Save(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::string error;
        const bool saved = WriteFileSafely(path, bytes, error);
        EXPECT_TRUE(saved) << error;
        return saved;
    }

    TempFolder dir;
    const std::string home = dir.File("home"), sets = dir.File("sets"),
                      shared = dir.File("var-tmp"),
                      stateFolder = home + "/.local/state/Quillmoor/Rigwright";
    const std::string live = sets + "/live.syx";
    const std::vector<uint8_t> old = Content(200'000, 1);
    bool mounted = false;
};

} // namespace

TEST_F(StatePlaces, ABackupPutInTheFallbackWhileTheHomeIsFullIsFoundAndMovedHomeLater) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a small home";
    // A home with room for a few files only, then filled.
    if (::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=1m,nr_inodes=16,mode=0755") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    mounted = true;
    int fillers = 0;
    while (::mkdir((home + "/fill" + std::to_string(fillers)).c_str(), 0700) == 0) ++fillers;
    ASSERT_EQ(errno, ENOSPC);
    SetPlaces();

    Tear(live);
    const std::optional<Backup> first = BackupOf(live);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->path.string().starts_with(Fallback())) << first->path;

    // Room again: the next save of anything makes the state folder in the home.
    for (int n = 0; n < fillers; ++n) ::rmdir((home + "/fill" + std::to_string(n)).c_str());
    const std::string other = sets + "/other.syx";
    PutFile(other, {1});
    std::filesystem::create_hard_link(other, other + ".gig"); // written in place: backed up
    ASSERT_TRUE(Save(other, {2}));
    ASSERT_TRUE(std::filesystem::exists(stateFolder));

    const std::optional<Backup> backup = BackupOf(live);
    ASSERT_TRUE(backup) << "the torn set opens without a word";
    EXPECT_EQ(ReadFile(backup->path), old);
    // Moved where the system's clean-up of shared temporary folders can't reach it.
    EXPECT_TRUE(backup->path.string().starts_with(stateFolder)) << backup->path;
    EXPECT_EQ(BackupsIn(Fallback()), std::vector<std::string>{});
    EXPECT_EQ(RestoreBackup(*backup, live), RestoreResult::Restored);
    EXPECT_EQ(ReadFile(live), old);
    EXPECT_EQ(BackupsIn(stateFolder), std::vector<std::string>{});
}

TEST_F(StatePlaces, ABackupInAHomeOpenedToTheBandIsToldOfWithWhyAndASaveEndsIt) {
    SetPlaces();
    Tear(live);
    ASSERT_TRUE(BackupOf(live));
    ASSERT_EQ(BackupsIn(stateFolder).size(), 1u);

    ::chmod(home.c_str(), 0775); // the band let into the home
    const std::optional<Backup> backup = BackupOf(live);
    ASSERT_TRUE(backup) << "hidden by the home's permissions";
    EXPECT_EQ(backup->openAt, home);
    EXPECT_EQ(ReadFile(backup->path), old);

    // A whole save of the set meanwhile (its backups made in the fallback) ends it.
    std::filesystem::create_hard_link(live, live + ".gig");
    ASSERT_TRUE(Save(live, Content(150'000, 3)));
    ::chmod(home.c_str(), 0755);
    EXPECT_FALSE(BackupOf(live)) << "the completed save undone by a stale backup";
    EXPECT_EQ(BackupsIn(stateFolder), std::vector<std::string>{});
    EXPECT_EQ(BackupsIn(Fallback()), std::vector<std::string>{});
}

TEST_F(StatePlaces, AStateFolderThatLostItsPrivacyStillGivesItsBackupsBack) {
    SetPlaces();
    Tear(live);
    // Copied back from a stick: the state folder and every folder in it readable by all.
    ::chmod(stateFolder.c_str(), 0755);
    for (const auto& e : std::filesystem::recursive_directory_iterator(stateFolder))
        if (e.is_directory()) ::chmod(e.path().c_str(), 0755);
    const std::optional<Backup> backup = BackupOf(live);
    ASSERT_TRUE(backup) << "hidden without a word";
    EXPECT_EQ(backup->openAt, stateFolder);
    EXPECT_EQ(RestoreBackup(*backup, live), RestoreResult::Restored);
    EXPECT_EQ(ReadFile(live), old);
    EXPECT_EQ(BackupsIn(stateFolder), std::vector<std::string>{});
}
