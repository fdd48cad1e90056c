// Saves in folders other local users can write, with real users: nothing another user
// can write is trusted, and nothing a save makes is theirs to read.

#include "filewriter/Backups.h"
#include "filewriter/inner/FollowLinks.h"
#include "savetexts/WriteErrorTexts.h"

#include "../patchdata/TwoUsers.h"
#include "SharedFolder.h"
#include "StoppingCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

// The watcher counts each open the stranger manages on a name other than the target's. Zero
// therefore covers two outcomes: no such name appeared in the folder, or the open was refused.
TEST_F(SharedFolder, AWatcherOpensNoneOfTheFilesSixtySavesMake) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed work files" : "named work files");
        StoppingCalls calls;
        // With O_TMPFILE refused in the second pass, the save has to do without unnamed files, and
        // inotify reports the names it makes. Building StoppingCalls anew in each pass leaves no
        // setting over from the last.
        calls.noUnnamedFiles = !unnamed;
        const std::string path = shared + (unnamed ? "/x.syx" : "/y.syx");
        SaversFile(path, {1});
        // The constructor returns only once the watch is set, so the first save can't run ahead of
        // it. The target's own name is skipped because a rename onto it raises IN_MOVED_TO as
        // well.
        Watcher watcher(Stranger(), shared, std::filesystem::path(path).filename(), O_RDONLY,
                        [](int) {});
        for (int save = 0; save < 60; ++save)
            ASSERT_TRUE(SaveAsSaver(path, Content(100'000, uint8_t(save))));
        // Stop joins the watching thread, so the count is final. The saves run from 0 to 59, so
        // the content made from 59 is the last one.
        EXPECT_EQ(watcher.Stop(), 0);
        EXPECT_EQ(ReadFile(path), Content(100'000, 59));
        EXPECT_EQ(Mode(path), 0600u);
    }
}

// A new file inherits the folder's default access list whatever the umask, and the mode it is made
// with limits the mask but leaves the stranger's entry in place. That entry takes effect as soon
// as the mask lets it.
TEST_F(SharedFolder, WithADefaultAccessListNoByteOfAnotherUsersReachesTheFile) {
    // The folder gives the stranger read and write on every new file.
    const std::string defaults = AccessList({{kUserObj, 7, kNoId},
                                             {kUser, 6, Stranger().uid},
                                             {kGroupObj, 7, kNoId},
                                             {kMask, 7, kNoId},
                                             {kOther, 7, kNoId}});
    if (::setxattr(shared.c_str(), "system.posix_acl_default", defaults.data(), defaults.size(),
                   0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    // The file's own list lets the third user read it.
    const std::string own = AccessList({{kUserObj, 6, kNoId},
                                        {kUser, 4, users->third.uid},
                                        {kGroupObj, 0, kNoId},
                                        {kMask, 4, kNoId},
                                        {kOther, 0, kNoId}});
    for (bool withOwnList : {false, true}) {
        SCOPED_TRACE(withOwnList ? "a file with a list of its own" : "a file without a list");
        const std::string path = shared + (withOwnList ? "/listed.syx" : "/plain.syx");
        SaversFile(path, {1});
        if (withOwnList) {
            ASSERT_EQ(
                ::setxattr(path.c_str(), "system.posix_acl_access", own.data(), own.size(), 0), 0);
        }
        const std::map<std::string, std::string> before = Attributes(path);
        // Read after the list is set: where there is a mask, the mode's group bits show it, so the
        // listed file made 0600 reads as 0640 here and must still do so after the saves.
        const unsigned mode = Mode(path);
        const std::vector<uint8_t> planted{'E', 'V', 'I', 'L'};
        // The callback runs on each opened file twice: at once, and again as the thread ends, when
        // the file may already bear the target's name. Bytes written through a descriptor kept
        // that long would show in the set, so the content is read after Stop.
        Watcher watcher(Stranger(), shared, std::filesystem::path(path).filename(), O_RDWR,
                        [&](int fd) { (void)::pwrite(fd, planted.data(), planted.size(), 0); });
        for (int save = 0; save < 60; ++save)
            ASSERT_TRUE(SaveAsSaver(path, Content(50'000, uint8_t(save))));
        EXPECT_EQ(watcher.Stop(), 0);
        EXPECT_EQ(ReadFile(path), Content(50'000, 59));
        // This holds both ways: no inherited entry has stuck to the plain file, and the listed one
        // still has the third user's.
        EXPECT_EQ(Attributes(path), before);
        EXPECT_EQ(Mode(path), mode);
    }
}

TEST_F(SharedFolder, ABackupPlantedBesideTheFileIsNeverOfferedNorFollowed) {
    const std::string secret = home + "/secret";
    SaversFile(secret, {'s', 'e', 'c', 'r', 'e', 't'});
    struct Plant {
        const char* what;
        // Called as the stranger, so what it makes belongs to them.
        std::function<void(const std::string& at)> make;
    };
    const Plant plants[] = {
        {"a file tagged as a backup",
         [](const std::string& at) {
             // The tag is x.syx, five bytes without a terminator, at each planted name, the one
             // beside y.syx included.
             PutFile(at, {6, 6, 6});
             ::setxattr(at.c_str(), "user.rigwright.kept", "x.syx", 5, 0);
         }},
        {"a link to the saver's secret",
         [&](const std::string& at) { std::filesystem::create_symlink(secret, at); }},
        {"a FIFO", [](const std::string& at) { ::mkfifo(at.c_str(), 0666); }},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        TempFolder scratch;
        // Each plant gets a folder of its own, f0 to f2 by its place in the array; p must stay a
        // reference for that subtraction to work.
        const std::string folder = shared + "/f" + std::to_string(&p - plants);
        ::mkdir(folder.c_str(), 01777);
        ::chmod(folder.c_str(), 01777);
        const std::string path = folder + "/x.syx", other = folder + "/y.syx";
        SaversFile(path, {1, 2, 3});
        std::filesystem::create_hard_link(path, other); // written in place
        Stranger().Run([&] {
            for (const char* name : {"/.x.syx.save", "/.x.syx.0123456789ab", "/.y.syx.save"})
                p.make(folder + name);
        });
        // Listed after the planting, so the comparison below shows that the planted entries stayed
        // and that the save left none of its own beside them.
        const std::vector<std::string> names = NamesIn(folder);
        EXPECT_FALSE(BackupAsSaver(path));
        // The save must complete although these names are taken. An open of the FIFO that waits
        // for a partner would hang here.
        EXPECT_TRUE(SaveAsSaver(path, {4, 5}));
        // Read through the other name: had a rename replaced x.syx, y.syx would still hold 1, 2,
        // 3.
        EXPECT_EQ(ReadFile(other), (std::vector<uint8_t>{4, 5}));
        EXPECT_FALSE(BackupAsSaver(path));
        EXPECT_EQ(NamesIn(folder), names);
        EXPECT_EQ(ReadFile(secret), (std::vector<uint8_t>{'s', 'e', 'c', 'r', 'e', 't'}));
    }
}

TEST_F(SharedFolder, AKillTableOverTheInPlaceSaveWithAFilePlantedBeside) {
    StoppingCalls calls;
    const std::string path = shared + "/x.syx", other = shared + "/y.syx";
    const std::vector<uint8_t> old = Content(400'000, 1), saved = Content(200'000, 9);
    Stranger().Run([&] {
        for (const char* name : {"/.x.syx.save", "/.y.syx.save"}) {
            PutFile(shared + name, {6});
            ::setxattr((shared + name).c_str(), "user.rigwright.kept", name + 1, 7, 0);
        }
    });
    std::vector<Stop> stops(std::begin(kInPlaceStops), std::end(kInPlaceStops));
    // The making stops strike the file a save makes for itself, such as the backup, which gives
    // ten rounds in all.
    stops.insert(stops.end(), std::begin(kMakingStops), std::end(kMakingStops));
    for (Stop stop : stops) {
        SCOPED_TRACE(StopName(stop));
        // The name left by the round before has to go first, as create_hard_link throws when it
        // exists.
        std::filesystem::remove(other);
        SaversFile(path, old);
        std::filesystem::create_hard_link(path, other);
        // The forked child inherits this and tells writes over the target from writes to the
        // backup by it; at 0 no write would count as the target's.
        calls.targetInode = IdentityOf(path).inode;
        // The new content is shorter than the old, 300,000 bytes against 400,000. A file written
        // over but not yet truncated thus ends in 100,000 old bytes and equals neither version.
        const std::vector<uint8_t> killed = Content(300'000, 2);
        // A step this save does not take lets it complete.
        const bool ended = calls.SaveKilledAt(stop, path, killed, [this] { Saver().Become(); });
        // The backup is told of exactly where the bytes are torn: neither version whole.
        for (const std::string& name : {path, other}) {
            const std::optional<Backup> backup = BackupAsSaver(name);
            // At BackupWritten, for one, a backup exists but the target is untouched, so it must
            // not be offered.
            if (ReadFile(name) == old || ReadFile(name) == killed) {
                EXPECT_FALSE(backup) << name << (ended ? " was not torn" : " was saved whole");
                continue;
            }
            ASSERT_TRUE(backup) << name;
            EXPECT_EQ(ReadFile(backup->path), old) << name;
            EXPECT_EQ(IdentityOf(backup->path.string()).uid, Saver().uid);
        }
        // A save through the other name completes: no name tells of a backup then.
        ASSERT_TRUE(SaveAsSaver(other, saved));
        EXPECT_EQ(ReadFile(path), saved);
        EXPECT_FALSE(BackupAsSaver(path));
        EXPECT_FALSE(BackupAsSaver(other));
        EXPECT_EQ(ReadFile(shared + "/.x.syx.save"), (std::vector<uint8_t>{6}));
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
    }
}

TEST_F(SharedFolder, AGroupMembersKilledInPlaceSaveLeavesNothingAThirdUserCanRead) {
    StoppingCalls calls;
    // The owner's folder of the band, which others may pass through.
    const std::string folder = dir.File("band"), path = folder + "/y.syx";
    ::mkdir(folder.c_str(), 0);
    ::chown(folder.c_str(), users->owner.uid, users->band);
    ::chmod(folder.c_str(), 02771);
    const std::vector<uint8_t> old = Content(300'000, 1);
    for (Stop stop : kInPlaceStops) {
        SCOPED_TRACE(StopName(stop));
        PutFile(path, old);
        ::chown(path.c_str(), users->owner.uid, users->band);
        ::chmod(path.c_str(), 0660);
        calls.targetInode = IdentityOf(path).inode;
        // In chunks of at most 65,536 bytes, 200,000 bytes take at least four writes, so the stop
        // after the third is reached. Here a child that does not die at its stop fails the test.
        ASSERT_TRUE(
            calls.SaveKilledAt(stop, path, Content(200'000, 2), [this] { Saver().Become(); }));
        // The test's own process gathers the names: mode 02771 lets the third user open a file by
        // name but not list the folder.
        std::vector<std::string> made;
        for (const std::string& name : NamesIn(folder)) made.push_back(folder + "/" + name);
        for (const auto& e : std::filesystem::recursive_directory_iterator(home))
            made.push_back(e.path());
        int readable = 0;
        users->third.Run([&] {
            for (const std::string& name : made) {
                const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
                if (fd >= 0 && name != path) ++readable;
                if (fd >= 0) ::close(fd);
            }
        });
        EXPECT_EQ(readable, 0);
        const std::optional<Backup> backup = BackupAsSaver(path);
        if (ReadFile(path) == old || ReadFile(path) == Content(200'000, 2)) {
            EXPECT_FALSE(backup) << "told of where neither version is torn";
        } else {
            ASSERT_TRUE(backup);
            EXPECT_EQ(ReadFile(backup->path), old);
        }
        ASSERT_TRUE(SaveAsSaver(path, {7}));
        EXPECT_FALSE(BackupAsSaver(path));
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"y.syx"});
    }
}

// With protected_symlinks on, Linux follows a link in a sticky folder everyone may write only if
// the link belongs to the follower or to the folder's owner.
TEST_F(SharedFolder, ALinkInAStickyFolderIsFollowedOnlyAsTheKernelWould) {
    const std::string target = home + "/main.syx";
    SaversFile(target, {1, 1});
    struct Case {
        const char* what;
        const RealUser* linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"the stranger's link", &Stranger(), false},
        {"the saver's own link", &Saver(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner's name in the link keeps the cases apart, since the first link is still there
        // in the second round.
        const std::string link = shared + "/gig-" + c.linkOwner->name + ".syx";
        c.linkOwner->Run([&] { std::filesystem::create_symlink(target, link); });
        bool resolved = false;
        Saver().Run([&] { resolved = FollowLinks(link).has_value(); });
        EXPECT_EQ(resolved, c.followed);
        EXPECT_EQ(SaveAsSaver(link, {2}), c.followed);
        const std::vector<uint8_t> expected =
            c.followed ? std::vector<uint8_t>{2} : std::vector<uint8_t>{1, 1};
        EXPECT_EQ(ReadFile(target), expected);
        // The save must write to the target and leave the link itself, not put a plain file in its
        // place.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        SaversFile(target, {1, 1});
    }
}
