// Saves in folders a band shares (group-writable, setgid or sticky) among real users: a
// link a band member made is not followed, a reader's lock never stops a save, and a save
// that another's replacement overtook says so.

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "SharedFolder.h"
#include "StoppingCalls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

namespace {

class BandFolders : public SharedFolder {
  protected:
    // A folder of the owner's own that others may read, with her state folder set.
    std::string OwnersFolder() const {
        const std::string own = dir.File(users->owner.name + "-sets");
        ::mkdir(own.c_str(), 0755);
        ::chown(own.c_str(), users->owner.uid, users->owner.gid);
        SetSaveStateFolder(StateOf(users->owner));
        return own;
    }
    // The stranger opens path to read it and takes a read lock on all of it, which he
    // holds while the descriptor lives.
    Descriptor ReadLockedByTheStranger(const std::string& path) const {
        Descriptor held;
        Stranger().Run([&] { held.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); });
        struct flock whole {};
        whole.l_type = F_RDLCK;
        if (!held.Open() || ::fcntl(held.Get(), F_OFD_SETLK, &whole) != 0) held.Reset();
        return held;
    }
    // Runs what as the owner in a child process: its result, or -1 where it had not
    // returned by a deadline far shorter than the lock patience the test sets.
    static int AsOwner(const RealUser& owner, const std::function<int()>& what) {
        return InChild([&] { return owner.Become() ? what() : 100; });
    }
};

} // namespace

// A band member turns the band's set into a link to the owner's private set, or plants
// one at a name she then saves as: no save of hers goes through it, in a setgid folder
// as bands share sets (2775), a sticky one (3775), or one an access list lets him write.
// Her own links, and root's, are followed; his are not, in a folder of his own either.
TEST_F(BandFolders, ALinkABandMemberMadeIsNotFollowed) {
    const RealUser& owner = users->owner;
    const std::string own = dir.File(owner.name), closed = own + "/private";
    const std::string mine = closed + "/mine.syx";
    for (const auto& [folder, mode] : {std::pair{own, 0755}, std::pair{closed, 0700}}) {
        ::mkdir(folder.c_str(), mode);
        ::chown(folder.c_str(), owner.uid, owner.gid);
    }
    SetSaveStateFolder(StateOf(owner));
    const std::vector<uint8_t> hers = Content(40'000, 6), bands = Content(20'000, 3),
                               saved = Content(30'000, 9);
    // The band may write by the list alone: the mode's group bits are its mask.
    const std::string list = AccessList({{kUserObj, 7, kNoId},
                                         {kUser, 7, Saver().uid},
                                         {kGroupObj, 5, kNoId},
                                         {kMask, 7, kNoId},
                                         {kOther, 5, kNoId}});
    struct Case {
        const char* what;
        mode_t mode;
        bool byList;
        const RealUser* linkMaker; // root where none
        bool planted;              // at a name that was free, as a Save As meets it
        bool followed;
        bool hisFolder = false; // the band member owns the folder
    };
    const Case cases[] = {
        {"a setgid folder, the set turned into his link", 02775, false, &Saver(), false, false},
        {"a sticky group folder, his link planted", 03775, false, &Saver(), true, false},
        {"a folder an access list lets him write", 0755, true, &Saver(), false, false},
        {"a setgid folder, her own link", 02775, false, &owner, false, true},
        {"a setgid folder, root's link", 02775, false, nullptr, false, true},
        {"a setgid folder he owns, his link", 02775, false, &Saver(), false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = BandFolder("band" + std::to_string(++n), c.mode);
        if (c.hisFolder) {
            ASSERT_EQ(::chown(folder.c_str(), Saver().uid, users->band), 0);
        }
        if (c.byList) {
            ASSERT_EQ(
                ::setxattr(folder.c_str(), "system.posix_acl_access", list.data(), list.size(), 0),
                0);
        }
        const std::string set = folder + "/set.syx";
        PutFile(mine, hers);
        ::chown(mine.c_str(), owner.uid, owner.gid);
        ::chmod(mine.c_str(), 0600);
        if (!c.planted) BandFile(set, bands);
        const auto link = [&] {
            std::filesystem::remove(set);
            std::filesystem::create_symlink(mine, set);
        };
        if (c.linkMaker)
            c.linkMaker->Run(link);
        else
            link();
        bool ok = false;
        std::string error;
        owner.Run([&] { ok = WriteFileSafely(set, saved, error); });
        EXPECT_EQ(ok, c.followed) << error;
        EXPECT_TRUE(ReadFile(mine) == (c.followed ? saved : hers)) << "her private set";
        EXPECT_TRUE(std::filesystem::is_symlink(set));
        if (c.followed) continue;
        EXPECT_EQ(error, "Cannot save \"" + set + "\": \"" + set + "\" is a link to \"" + mine +
                             "\" that " + Saver().name +
                             " made in a folder others may write, and such a link is followed "
                             "only when you or root made it. Nothing was saved.");
    }
    SetSaveStateFolder("");
}

// A stranger who may only read the owner's set holds a read lock on it for as long as he
// likes (an open-file-description lock, which any reader may take). Her ordinary save,
// which replaces the file, waits for no lock; a save written in place and a Restore say
// at once that another program is using the set, and write nothing over it.
TEST_F(BandFolders, AReadersLockNeverStopsASaveAndIsToldAtOnceWhereItMust) {
    const RealUser& owner = users->owner;
    const std::string set = OwnersFolder() + "/set.syx";
    const std::vector<uint8_t> old = Content(200'000, 1), saved = Content(150'000, 2);
    StoppingCalls calls;
    calls.lockPatience = std::chrono::minutes(5); // a wait for the lock would never end in time
    enum { Saved, ToldInUse, Other };
    struct Case {
        const char* what;
        bool inPlace; // a second name: the file itself is written
        int result;
    };
    for (const Case c : {Case{"an ordinary save, which replaces the file", false, Saved},
                         Case{"a save written in place", true, ToldInUse}}) {
        SCOPED_TRACE(c.what);
        PutFile(set, old);
        ::chown(set.c_str(), owner.uid, owner.gid);
        ::chmod(set.c_str(), 0644);
        if (c.inPlace) std::filesystem::create_hard_link(set, set + ".gig");
        const Descriptor held = ReadLockedByTheStranger(set);
        ASSERT_TRUE(held.Open());
        const int result = AsOwner(owner, [&] {
            std::string error;
            if (WriteFileSafely(set, saved, error)) return int(Saved);
            return error == "Cannot save \"" + set + "\": another program is using set.syx."
                       ? int(ToldInUse)
                       : int(Other);
        });
        EXPECT_EQ(result, c.result) << "-1: it waited for the lock";
        EXPECT_TRUE(ReadFile(set) == (c.result == Saved ? saved : old));
    }

    // A torn set, and the stranger's lock on it: Restore says so at once.
    PutFile(set, old);
    users->owner.Run([&] {
        StoppingCalls cut;
        ASSERT_TRUE(cut.CutShortInPlace(set, Content(300'000, 3)));
    });
    const std::vector<uint8_t> torn = ReadFile(set);
    std::optional<Backup> backup;
    owner.Run([&] { backup = BackupOf(set); });
    ASSERT_TRUE(backup);
    Descriptor held = ReadLockedByTheStranger(set);
    ASSERT_TRUE(held.Open());
    const auto restore = [&] { return int(RestoreBackup(*backup, set)); };
    EXPECT_EQ(AsOwner(owner, restore), int(RestoreResult::InUse)) << "-1: it waited";
    EXPECT_EQ(ReadFile(set), torn);
    held.Reset();
    EXPECT_EQ(AsOwner(owner, restore), int(RestoreResult::Restored));
    EXPECT_EQ(ReadFile(set), old);
    SetSaveStateFolder("");
}

// The owner saves the band's set (hers: her save renames a new file over it) just as a
// band member's save of it, written in place as he can't give a new file her ownership,
// takes its lock. His save looks the name up again: it says another program replaced the
// set, and writes nothing over her version; it never says "Stale file handle". Asked
// again, he may save over hers.
TEST_F(BandFolders, ASaveABandMembersReplacementOvertookSaysSoAndWritesNothing) {
    const RealUser& owner = users->owner;
    const std::string folder = BandFolder(), set = folder + "/set.syx";
    const std::vector<uint8_t> old = Content(200'000, 1), hers = Content(120'000, 2),
                               his = Content(180'000, 3);
    BandFile(set, old);
    SetSaveStateFolder(StateOf(Saver()));
    // His save stops as it asks for the lock while her save, made here, replaces the set.
    StoppingCalls calls;
    std::promise<void> atLock, herSaveDone;
    calls.atLock = [&] {
        atLock.set_value();
        herSaveDone.get_future().wait_for(std::chrono::seconds(30));
    };
    bool hisSave = true;
    std::string error;
    std::thread saving([&] { hisSave = Saver().Become() && WriteFileSafely(set, his, error); });
    bool herSave = false;
    if (atLock.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        owner.Run([&] {
            std::string herError;
            herSave = WriteFileSafely(set, hers, herError);
        });
    herSaveDone.set_value();
    saving.join();
    EXPECT_TRUE(herSave);
    EXPECT_FALSE(hisSave);
    EXPECT_EQ(error, "Cannot save \"" + set +
                         "\": another program replaced set.syx while this save went on, and "
                         "nothing was written over its version.");
    EXPECT_TRUE(ReadFile(set) == hers) << "her version whole";
    EXPECT_EQ(NamesIn(StateOf(Saver()) + "/backups"), std::vector<std::string>{});

    Saver().Run([&] { hisSave = WriteFileSafely(set, his, error); });
    EXPECT_TRUE(hisSave) << error;
    EXPECT_TRUE(ReadFile(set) == his);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"set.syx"});
    SetSaveStateFolder("");
}
