// A set's save where another program has its file: one that holds a lock on it is named,
// and the user tries again or saves elsewhere; one that replaces it while the save goes
// on, or just after, is never taken for the set's own version.

#include <gtest/gtest.h>

#include "../filewriter/StoppingCalls.h"
#include "../filewriter/WriterFixtures.h"
#include "../patchdata/TempFolder.h"
#include "../setsave/ScriptedPrompts.h"
#include "Fixtures.h"
#include "filewriter/Descriptor.h"
#include "filewriter/FileStamp.h"
#include "librarian/PatchSet.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace rw {
namespace {

using test::ReadFile;
using test::SetOf;

class SaveConflicts : public ::testing::Test {
  protected:
    // The set read from its file, changed since.
    PatchSet Opened() {
        test::PutFile(path, SetOf(6, {{0, 0}, {0, 1}}));
        PatchSet set;
        PatchSet::LoadOptions o;
        o.stamp = ReadFileStamp(path);
        const Bytes bytes = ReadFile(path);
        set.Load(path, &bytes, o);
        set.SaveStatus(true);
        return set;
    }
    // Another program's version, renamed over the set's name.
    void TheirsOver() const {
        test::PutFile(folder.File("theirs.new"), theirs);
        ASSERT_EQ(::rename(folder.File("theirs.new").c_str(), path.c_str()), 0);
    }
    SaveEnvironment Env() { return SaveEnvironment{prompts, 0x10, 46000, "Bob", nullptr}; }

    test::TempFolder folder;
    test::StateFolder state{folder.File("state")};
    const std::string path = folder.File("set.syx");
    const Bytes theirs = SetOf(6, {{5, 2}}, 40);
    test::ScriptedPrompts prompts;
};

// The other program's rename lands just after the save's own: the set keeps the stamp of
// the file it wrote, so its next save asks before it writes over their version.
TEST_F(SaveConflicts, AVersionRenamedOverTheFileJustAfterTheSaveIsNotTakenForTheSets) {
    PatchSet set = Opened();
    {
        test::StoppingCalls calls;
        calls.afterReplacing = [&] { TheirsOver(); };
        ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    }
    ASSERT_TRUE(ReadFile(path) == theirs);
    set.SaveStatus(true);
    prompts.changedAnswer = ChangedFileAnswer::Cancel;
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Nothing);
    EXPECT_EQ(prompts.changedQuestions.size(), 1u) << "written over without a question";
    EXPECT_TRUE(ReadFile(path) == theirs) << "their version kept";
}

// Written in place (a second name), while a reader holds a lock on the file: the user is
// told at once that another program uses it, tries again while it still does, then
// saves under another name.
TEST_F(SaveConflicts, AFileAnotherProgramUsesIsNamedAndTheUserTriesAgainOrSavesElsewhere) {
    PatchSet set = Opened();
    const Bytes old = ReadFile(path);
    std::filesystem::create_hard_link(path, path + ".gig");
    const Descriptor reader(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct flock whole {};
    whole.l_type = F_RDLCK;
    ASSERT_EQ(::fcntl(reader.Get(), F_OFD_SETLK, &whole), 0);
    const std::string told = "Cannot save \"" + path + "\": another program is using set.syx.";

    prompts.inUseAnswers = {InUseAnswer::TryAgain, InUseAnswer::Cancel};
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Nothing);
    EXPECT_EQ(prompts.inUseQuestions, (std::vector<std::string>{told, told}));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(prompts.boxes.empty());

    prompts.inUseQuestions.clear();
    prompts.inUseAnswers = {InUseAnswer::SaveAs};
    prompts.fileAnswer = ChosenFile{folder.File("elsewhere.syx"), 1};
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(prompts.inUseQuestions.size(), 1u);
    EXPECT_EQ(prompts.proposed, std::vector<std::string>{path});
    EXPECT_EQ(set.FileName(), folder.File("elsewhere.syx"));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_NE(ReadFile(folder.File("elsewhere.syx")), old);
    EXPECT_FALSE(set.SaveStatus());
}

// Written in place, and another program replaces the file as the save takes its lock: the
// save writes nothing over their version and asks the changed-on-disk question; Save
// Anyway then writes the set there.
TEST_F(SaveConflicts, AFileReplacedWhileTheSaveWaitedBringsTheChangedOnDiskQuestion) {
    for (const ChangedFileAnswer answer :
         {ChangedFileAnswer::Cancel, ChangedFileAnswer::SaveAnyway}) {
        const bool anyway = answer == ChangedFileAnswer::SaveAnyway;
        SCOPED_TRACE(anyway ? "Save Anyway" : "Cancel");
        PatchSet set = Opened();
        std::filesystem::create_hard_link(path, path + ".gig");
        prompts.changedQuestions.clear();
        prompts.changedAnswer = answer;
        test::StoppingCalls calls;
        calls.atLock = [&] { TheirsOver(); };
        EXPECT_EQ(set.SaveFile(false, Env()), anyway ? SaveResult::Whole : SaveResult::Nothing);
        EXPECT_EQ(prompts.changedQuestions.size(), 1u);
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
        EXPECT_EQ(ReadFile(path) == theirs, !anyway);
        EXPECT_EQ(set.SaveStatus(), !anyway);
        std::filesystem::remove(path + ".gig");
    }
}

} // namespace
} // namespace rw
