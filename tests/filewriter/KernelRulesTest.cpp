// Saves and restores among real users as the kernel's own rules for shared folders would
// have them, whatever the system's settings: links and files of others in sticky
// folders, the access list a folder gives new files, two saves of one file at once, and
// a restore over a file replaced while its question was open.

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "../patchdata/TwoUsers.h"
#include "SharedFolder.h"
#include "StoppingCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

namespace {

using KernelRules = SharedFolder;

} // namespace

TEST_F(KernelRules, ALinkAmongTheFoldersOfThePathIsFollowedOnlyAsTheKernelWould) {
    const std::string docs = home + "/docs", target = docs + "/x.syx";
    ::mkdir(docs.c_str(), 0700);
    ::chown(docs.c_str(), Saver().uid, Saver().gid);
    struct Case {
        const char* what;
        const RealUser* linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"the stranger's link to the saver's folder", &Stranger(), false},
        {"the saver's own link", &Saver(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaversFile(target, {1, 1});
        const std::string link = shared + "/d-" + c.linkOwner->name;
        c.linkOwner->Run([&] { std::filesystem::create_symlink(docs, link); });
        EXPECT_EQ(SaveAsSaver(link + "/x.syx", {2}), c.followed);
        const std::vector<uint8_t> expected =
            c.followed ? std::vector<uint8_t>{2} : std::vector<uint8_t>{1, 1};
        EXPECT_EQ(ReadFile(target), expected);
        EXPECT_EQ(NamesIn(docs), std::vector<std::string>{"x.syx"});
    }
}

TEST_F(KernelRules, AnotherUsersFileInAStickyFolderIsNeverWritten) {
    struct Case {
        const char* what;
        bool hardLinked; // her file under the saver's name too, as a Save As would meet it
    };
    for (const Case c : {Case{"a hard link to her file", true}, Case{"her own file", false}}) {
        SCOPED_TRACE(c.what);
        const std::string hers = shared + "/hers.syx", path = shared + "/x.syx";
        const std::vector<uint8_t> her{'h', 'e', 'r'};
        Stranger().Run([&] {
            PutFile(hers, her);
            ::chmod(hers.c_str(), 0666);
            if (c.hardLinked)
                std::filesystem::create_hard_link(hers, path);
            else
                std::filesystem::copy_file(hers, path);
            ::chmod(path.c_str(), 0666);
        });
        EXPECT_FALSE(SaveAsSaver(path, {'m', 'i', 'n', 'e'}));
        EXPECT_EQ(ReadFile(hers), her);
        EXPECT_EQ(ReadFile(path), her);
        std::filesystem::remove(hers);
        std::filesystem::remove(path);
    }
}

TEST_F(KernelRules, ANewFileGetsTheAccessListTheFolderGivesEveryNewFile) {
    const std::string folder = dir.File("acl");
    ::mkdir(folder.c_str(), 0770);
    ::chown(folder.c_str(), Saver().uid, users->band);
    // The band may read and write every new file; others nothing.
    const std::string defaults = AccessList({{kUserObj, 7, kNoId},
                                             {kGroupObj, 5, kNoId},
                                             {0x08 /* a named group */, 6, users->band},
                                             {kMask, 7, kNoId},
                                             {kOther, 0, kNoId}});
    if (::setxattr(folder.c_str(), "system.posix_acl_default", defaults.data(), defaults.size(),
                   0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    const mode_t mask = ::umask(022);
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed work files" : "named work files");
        StoppingCalls calls;
        calls.noUnnamedFiles = !unnamed;
        const std::string touched = folder + (unnamed ? "/touched" : "/touched2");
        const std::string saved = folder + (unnamed ? "/set.syx" : "/set2.syx");
        Saver().Run([&] {
            const int fd = ::open(touched.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ::close(fd);
        });
        EXPECT_TRUE(SaveAsSaver(saved, {1, 2}));
        EXPECT_EQ(ReadFile(saved), (std::vector<uint8_t>{1, 2}));
        EXPECT_EQ(Mode(saved), Mode(touched));
        EXPECT_EQ(Attributes(saved), Attributes(touched));
        EXPECT_EQ(IdentityOf(saved).gid, IdentityOf(touched).gid);
    }
    ::umask(mask);
}

namespace {

constexpr int kRounds = 150;

// What two saving processes and the test share: a barrier for each round's start and
// end, and what each save said.
struct Rounds {
    pthread_barrier_t barrier;
    bool saved[2][kRounds];
};

// Of two sizes, so that a truncate of one save after the other's write shows.
std::vector<uint8_t> RoundContent(int round, int who) {
    return Content(who ? 100'000 : 300'000, uint8_t(2 * round + who));
}

} // namespace

TEST_F(KernelRules, TwoBandMembersSavingOneFileAtOnceEachLeaveTheirWholeVersion) {
    const std::string folder = BandFolder(), path = folder + "/set.syx";
    BandFile(path, Content(300'000, 255));
    // A second name: both saves go over the file itself.
    std::filesystem::create_hard_link(path, folder + "/gig.syx");
    const RealUser* savers[2] = {&users->owner, &Saver()};
    const std::string states[2] = {StateOf(*savers[0]), StateOf(*savers[1])};
    auto* rounds = static_cast<Rounds*>(
        ::mmap(nullptr, sizeof(Rounds), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(rounds, MAP_FAILED);
    pthread_barrierattr_t shared;
    pthread_barrierattr_init(&shared);
    pthread_barrierattr_setpshared(&shared, PTHREAD_PROCESS_SHARED);
    pthread_barrier_init(&rounds->barrier, &shared, 3);
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        if (children[who] != 0) continue;
        const bool became = savers[who]->Become();
        SetSaveStateFolder(states[who]);
        for (int round = 0; round < kRounds; ++round) {
            pthread_barrier_wait(&rounds->barrier);
            std::string error;
            rounds->saved[who][round] =
                became && WriteFileSafely(path, RoundContent(round, who), error);
            pthread_barrier_wait(&rounds->barrier);
        }
        ::_exit(0);
    }
    int neither = 0, untold = 0;
    for (int round = 0; round < kRounds; ++round) {
        pthread_barrier_wait(&rounds->barrier);
        pthread_barrier_wait(&rounds->barrier);
        const std::vector<uint8_t> now = ReadFile(path);
        if (now != RoundContent(round, 0) && now != RoundContent(round, 1)) ++neither;
        if (!rounds->saved[0][round] || !rounds->saved[1][round]) ++untold;
    }
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    EXPECT_EQ(neither, 0) << "rounds that left neither version whole, of " << kRounds;
    EXPECT_EQ(untold, 0) << "rounds where a save that was made failed, of " << kRounds;
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"gig.syx", "set.syx"}));
    for (const std::string& state : states)
        EXPECT_EQ(NamesIn(state + "/backups"), std::vector<std::string>{}) << state;
    pthread_barrier_destroy(&rounds->barrier);
    ::munmap(rounds, sizeof(Rounds));
}

TEST_F(KernelRules, ARestoreActsOnlyOnTheFileItsQuestionWasAskedAbout) {
    const std::string folder = BandFolder(), path = folder + "/set.syx";
    const std::vector<uint8_t> old = Content(200'000, 1), his = Content(100'000, 7);
    StateOf(Saver());
    SetSaveStateFolder(dir.File(Saver().name + "/state"));
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // by the band's other member, the file's owner
    };
    const Case cases[] = {
        {"a new version renamed over it",
         [&] {
             BandFile(folder + "/new.syx", his);
             std::filesystem::rename(folder + "/new.syx", path);
         }},
        {"written over since", [&] { PutFile(path, his); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BandFile(path, old);
        std::filesystem::create_hard_link(path, folder + "/gig.syx");
        {
            StoppingCalls calls;
            calls.targetInode = IdentityOf(path).inode;
            calls.failFrom = 2; // the disk fills: the old content stays in the backup only
            EXPECT_FALSE(SaveAsSaver(path, Content(300'000, 2)));
        }
        std::filesystem::remove(folder + "/gig.syx");
        std::optional<Backup> backup = BackupAsSaver(path);
        ASSERT_TRUE(backup);
        users->owner.Run(c.meanwhile);
        bool restored = true;
        Saver().Run([&] { restored = RestoreBackup(*backup, path) == RestoreResult::Restored; });
        EXPECT_FALSE(restored);
        EXPECT_EQ(ReadFile(path), his) << "his version is kept";
        EXPECT_EQ(ReadFile(backup->path), old) << "and so is the backup";
        std::filesystem::remove(backup->path);
    }
    SetSaveStateFolder("");
}

TEST_F(KernelRules, ALockAnotherUserHoldsForGoodEndsTheSaveNotTheProgram) {
    const std::string folder = BandFolder(), path = folder + "/set.syx";
    const std::vector<uint8_t> old = Content(50'000, 1);
    BandFile(path, old);
    StoppingCalls calls;
    calls.lockPatience = std::chrono::milliseconds(300);
    // The band's other member holds a lock on the whole file and never lets it go.
    Descriptor held;
    users->owner.Run([&] { held.Reset(::open(path.c_str(), O_RDWR | O_CLOEXEC)); });
    ASSERT_TRUE(held.Open());
    struct flock whole {};
    whole.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held.Get(), F_OFD_SETLK, &whole), 0);
    // 0: the save gave up once its patience ran out, telling why; -1: it never returned.
    const int result = InChild([&] {
        std::string error;
        return Saver().Become() && !WriteFileSafely(path, Content(60'000, 2), error) &&
                       error == "Cannot save \"" + path + "\": another program is using set.syx."
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), old);
}
