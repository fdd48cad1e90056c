// A set left torn by a save cut short, opened as it is and saved over: the whole set it
// held before that save is kept beside it as its original, and the box says which
// content that is; its backup goes only then.
#include "WindowFixture.h"

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "../filewriter/StoppingCalls.h"
#include "../filewriter/WriterFixtures.h"
#include "../patchdata/TwoUsers.h"

#include <filesystem>

namespace rw {

namespace {

// count patches of the GT-6, each seeded by seed.
Bytes Patches(int count, int seed) {
    Bytes out;
    for (int k = 0; k < count; ++k) {
        const Bytes one = test::PatchStream(*test::SamplePatch(6, k / 4, k % 4, seed + k), 6);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

} // namespace

TEST_F(SyxFormTest, OpenAsItIsThenASaveKeepsTheSetFromBeforeTheCutShortSaveAsTheOriginal) {
    test::StateFolder state(QFile::encodeName(dir.filePath("state")).toStdString());
    struct Case {
        const char* what;
        test::Stop stop; // where the save was cut short
        int patches, written;
    };
    const Case cases[] = {
        // The torn file reads as a whole set: 39 new patches and the old last one.
        {"cut after its bytes, before the file was cut to their length", test::Stop::AtTruncate, 40,
         39},
        // The torn file is read with a message left out.
        {"cut inside a message", test::Stop::AfterFirstWrite, 140, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes old = Patches(c.patches, 1);
        const std::string live = QFile::encodeName(Write("live.syx", old)).toStdString();
        // Two names: saved in place, under a backup.
        std::filesystem::create_hard_link(live, live + ".gig");
        {
            test::StoppingCalls calls;
            calls.targetInode = test::IdentityOf(live).inode;
            ASSERT_TRUE(calls.SaveKilledAt(c.stop, live, Patches(c.written, 50)));
        }
        const std::optional<Backup> backup = BackupOf(live);
        ASSERT_TRUE(backup);
        ASSERT_EQ(test::ReadFile(backup->path), old);

        boxes.clear();
        answers = {MsgAnswer::Ok}; // Open As It Is
        OpenDocument(QString::fromStdString(live), QString::fromStdString(live), false,
                     DocumentByName, false);
        SyxForm* form = Newest();
        ASSERT_NE(form, nullptr);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].buttons, MsgButtons::RestoreOpenBackupOpenAsItIs);
        boxes.clear();
        form->SaveStatus(true);
        ASSERT_TRUE(form->SaveFile(false)); // Ctrl+S

        const std::string copy =
            QFile::encodeName(dir.filePath("live (original).syx")).toStdString();
        EXPECT_EQ(test::ReadFile(copy), old) << "the original's copy is not the whole old set";
        bool told = false;
        for (const Message& box : boxes)
            told = told || (box.text.contains("did not complete") &&
                            box.text.contains("\"live (original).syx\""));
        EXPECT_TRUE(told) << "no box says which content the copy holds";
        EXPECT_FALSE(BackupOf(live));
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << test::Joined(state.Left());
        EXPECT_EQ(test::ReadFile(live + ".gig"), test::ReadFile(live)) << "one file, saved whole";
        mdi->Area()->closeAllSubWindows();
        for (const std::string& name : {live, live + ".gig", copy}) std::filesystem::remove(name);
    }
}

} // namespace rw
