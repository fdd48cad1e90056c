// The save of a set as a file: which name, which patches, the text listing, and what
// a failed save leaves as it was.
#include "setsave/SaveSyxFile.h"

#include "patchdata/SyxReader.h"
#include "patchdata/SyxWriter.h"

#include "../patchdata/FileSizeLimit.h"
#include "../patchdata/SyxTestSupport.h"
#include "../patchdata/TempFolder.h"
#include "../patchdata/TwoUsers.h"
#include "../patchdata/WithoutPermissionOverride.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

namespace {

// Runs SaveSyxFile on real files in a temporary folder, with scripted answers in place of the
// user. A test sets the fixture's fields as a window would hold them, and Save packs them into a
// request, then takes the returned name and file info back, so later saves in the same test build
// on earlier ones. Tests then compare the bytes on disk, the boxes shown and the state handed
// back. The clock and the saver's name are fixed, so stamps and whole files can be compared
// exactly.
constexpr InfoDate kNow = 45000.5;

// The defaults describe a titled GT-3 set with no patches, no selection and a file dialog that is
// cancelled. A test changes just the fields its case depends on.
class SaveSyxFileTest : public ::testing::Test {
  protected:
    TempFolder dir;
    ScriptedPrompts prompts;
    std::vector<const cPatch*> listed; // patches the text writer was given
    // Declared after prompts and listed because it uses both. It works on the fixture's own
    // prompts object, so answers changed between saves take effect.
    SaveEnvironment env{prompts, 0x10, kNow, "Tester",
                        [this](const cPatch& p, const SysDataImage&, const SysInfo& info, int16_t) {
                            // Keeps the address, not a copy, so a test can tell which patch object
                            // was listed even if two have equal bytes.
                            listed.push_back(&p);
                            // The free text comes last, so a set without one gives a listing that
                            // ends in a space, such as "listing 1-1 ".
                            const std::string text =
                                "listing " + p.Number() + " " + info.texts[InfoOther];
                            return Bytes(text.begin(), text.end());
                        }};

    // The window's state handed to the writer.
    std::string fileName;
    std::vector<PatchPtr> patches;
    SysDataImage sysData = EmptySysData();
    SysInfo sysInfo;
    // Counts from 1, with 0 for no selection: 2 means patches[1], and with two patches 3 is out of
    // range.
    int currentIndex = 0;
    // The two flags are separate: saveAs brings up the dialog even for a named set, while untitled
    // makes the save stamp the creator. With a name in fileName, untitled alone opens no dialog.
    bool saveAs = false, untitled = false;
    int16_t unit = FormatGT3;

    // The name and the info are taken back whatever the result, so a failed save must return them
    // unchanged. The tests of failed saves rely on this to notice a lost name or a stray stamp.
    SetSaved Save() {
        SaveRequest request;
        request.file.name = fileName;
        request.patches = patches;
        request.sysData = sysData;
        request.sysInfo = sysInfo;
        request.currentIndex = currentIndex;
        request.saveAs = saveAs;
        request.untitled = untitled;
        request.unit = unit;
        const SetSaved saved = SaveSyxFile(request, env);
        fileName = saved.file.name;
        sysInfo = saved.sysInfo;
        return saved;
    }
    // Whether the set's file was written.
    bool Saved() { return Save().result != SaveResult::Nothing; }

    // The filter counts from 1 in the order the dialog lists them: 1 is SysEx, 2 is text. The
    // answer stays in force for later saves until it is replaced.
    void Choose(const std::string& name, int filter) {
        prompts.fileAnswer = ChosenFile{dir.File(name), filter};
    }

    // The patches in a saved file, as the reader gives them back.
    std::vector<PatchPtr> PatchesIn(const std::string& path) {
        std::vector<PatchPtr> out;
        // The reader fills these too, but callers want just the patches, so both are dropped.
        SysDataImage s = EmptySysData();
        SysInfo i;
        ParseSysExBuffer(ReadFile(path), out, s, i);
        return out;
    }

    // A patch whose save must bring the scales along, as the cases in WhichPatchesAreWritten show.
    // That test's plain patch has 0 at 77 and is saved without them.
    static PatchPtr HarmonyPatch(int bank, int num) {
        PatchPtr p = SamplePatch(FormatGT3, bank, num, 4);
        p->Data(77, 1);
        p->Data(78, 0);
        p->Data(83, 29);
        return p;
    }
};

// Patches read from a file are new objects, so their content is compared, not the pointers.
bool SameBytes(const PatchPtr& a, const PatchPtr& b) {
    return a->Patch() == b->Patch();
}

} // namespace

// The set has a name, so the empty patch list is the sole reason to refuse. No file may appear,
// not even an empty one.
TEST_F(SaveSyxFileTest, NothingToSave) {
    fileName = dir.File("set.syx");
    EXPECT_FALSE(Saved());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "No patch data to save");
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompts.boxes[0].helpTopic, 2009);
    EXPECT_TRUE(prompts.proposed.empty());
    EXPECT_TRUE(dir.Names().empty());
}

// The scripted dialog would cancel, so a save that opened it would fail here. The three old bytes
// must be gone entirely, or the file would not read back as one patch.
TEST_F(SaveSyxFileTest, SavesUnderItsNameWithoutTheDialog) {
    fileName = dir.File("set.syx");
    PutFile(fileName, {1, 2, 3});
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    ASSERT_TRUE(Saved());
    EXPECT_TRUE(prompts.proposed.empty());
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(fileName, dir.File("set.syx"));
    const auto read = PatchesIn(fileName);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(SameBytes(read[0], patches[0]));
    EXPECT_EQ(sysInfo.texts[InfoLastSavedBy], "Tester");
    EXPECT_EQ(sysInfo.dates[InfoLastSavedOn], kNow);
}

// Four saves in a row share one state: a cancelled dialog, a new name, a text listing and a set
// without a name. Each must leave fileName right for the next.
TEST_F(SaveSyxFileTest, DialogChoosesTheNameOnlyForASyxSave) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    fileName = dir.File("old.syx");
    saveAs = true;
    prompts.fileAnswer.reset(); // cancelled
    EXPECT_FALSE(Saved());
    EXPECT_EQ(prompts.proposed, (std::vector<std::string>{dir.File("old.syx")}));
    EXPECT_EQ(prompts.filters,
              (std::vector<std::string>{"SysEx Files (*.syx)", "Text Files (*.txt)"}));
    EXPECT_EQ(fileName, dir.File("old.syx"));
    EXPECT_TRUE(dir.Names().empty());

    Choose("new.syx", 1);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(fileName, dir.File("new.syx"));

    // A listing needs a selected patch, unlike the SysEx saves before it, which ran with index 0.
    currentIndex = 1;
    Choose("listing.txt", 2);
    EXPECT_FALSE(Saved()) << "a listing is no file of the set's";
    EXPECT_EQ(fileName, dir.File("new.syx")); // a text save keeps the set's name
    const auto text = ReadFile(dir.File("listing.txt"));
    EXPECT_EQ(std::string(text.begin(), text.end()), "listing 1-1 ");

    // An untitled set asks too, without SaveAs.
    fileName.clear();
    // With saveAs off, the empty name is the one thing left that can open the dialog.
    saveAs = false;
    Choose("untitled.syx", 1);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(fileName, dir.File("untitled.syx"));
    // One proposal for each of the four saves, the cancelled one included.
    EXPECT_EQ(prompts.proposed.size(), 4u);
}

// The question comes up only with several patches and a selection. Scales are written only if a
// patch that goes into the file needs them, so answering No can drop them along with the patch.
TEST_F(SaveSyxFileTest, WhichPatchesAreWritten) {
    const PatchPtr harmony = HarmonyPatch(0, 0);
    const PatchPtr plain = SamplePatch(FormatGT3, 0, 1, 2);
    // Cleared explicitly, so the sample's own bytes cannot make this patch need the scales.
    plain->Data(77, 0);
    // Filled for every case: a file without scales then lacks them because its patches do not need
    // them, not because there were none to write.
    for (int i = 1; i <= 354; ++i) sysData[i] = 1; // globals and scales present

    struct Case {
        const char* name;
        std::vector<PatchPtr> set;
        int currentIndex;
        bool yes;
        bool asked;
        std::vector<PatchPtr> written;
        bool scales;
    };
    // Where no question is expected, some rows still script No. In the third row, a question asked
    // by mistake would be answered No and the save would not write both patches. In the fifth,
    // index 2 with No leaves just the second patch, so the scales go too.
    const Case cases[] = {
        {"one patch, no selection", {plain}, 0, true, false, {plain}, false},
        {"one patch, whatever the index", {harmony}, 5, false, false, {harmony}, true},
        {"no selection saves all without asking",
         {harmony, plain},
         0,
         false,
         false,
         {harmony, plain},
         true},
        {"Yes saves all", {harmony, plain}, 2, true, true, {harmony, plain}, true},
        {"No saves the current patch and what it needs",
         {harmony, plain},
         2,
         false,
         true,
         {plain},
         false},
        {"No with the first selected saves the first",
         {harmony, plain},
         1,
         false,
         true,
         {harmony},
         true},
    };
    for (const auto& c : cases) {
        // Clears the questions recorded by the case before, which would otherwise be counted
        // again.
        prompts = ScriptedPrompts{};
        prompts.yesAnswer = c.yes;
        patches = c.set;
        currentIndex = c.currentIndex;
        fileName = dir.File("set.syx");
        const SetSaved saved = Save();
        // Whole means every patch of the set went into the file: one written out of two is
        // Partial, while a set of one is Whole.
        EXPECT_EQ(saved.result,
                  c.written.size() == c.set.size() ? SaveResult::Whole : SaveResult::Partial)
            << c.name;
        EXPECT_EQ(saved.written, int(c.written.size())) << c.name;

        EXPECT_EQ(prompts.questions.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(prompts.questions[0].text,
                      "File contains several patches.\nClick on Yes to save all patches or No "
                      "to save only the current patch");
            EXPECT_EQ(prompts.questions[0].helpTopic, 2010);
        }
        const Bytes file = ReadFile(fileName);
        // The expected file is built in the order the save must keep: info, patches, system areas.
        // It starts from blank info, while sysInfo still carries the stamps of earlier cases; the
        // bytes agree because each save stamps the same name and time.
        SysInfo stamped;
        Bytes expected;
        WriteFileInfo(stamped, expected, false, kNow, "Tester");
        for (const auto& p : c.written) expected = Join({expected, PatchStream(*p, FormatGT3)});
        WriteSystemAreas(sysData, {.scales = c.scales}, FormatGT3, 0x10, expected);
        EXPECT_EQ(file, expected) << c.name;
    }
}

// A patch is selected and the file can be written, so the model alone causes the refusal. It must
// come before the text writer runs and before the old file is touched.
TEST_F(SaveSyxFileTest, TextListingOfAnotherModelIsRefused) {
    unit = FormatGT5;
    patches = {SamplePatch(FormatGT5, 0, 0, 1)};
    currentIndex = 1;
    Choose("set.txt", 2);
    PutFile(dir.File("set.txt"), {'o', 'l', 'd'});
    EXPECT_FALSE(Saved());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Can only save GT-3 files as text");
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.boxes[0].helpTopic, 0);
    EXPECT_EQ(ReadFile(dir.File("set.txt")), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(listed.empty());
}

TEST_F(SaveSyxFileTest, TextListingNeedsASelectedPatch) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1), SamplePatch(FormatGT3, 0, 1, 1)};
    Choose("set.txt", 2);
    PutFile(dir.File("set.txt"), {'o', 'l', 'd'});
    // One index below and one above the valid range of 1 to 2.
    for (int index : {0, 3}) {
        prompts.boxes.clear();
        currentIndex = index;
        EXPECT_FALSE(Saved()) << index;
        ASSERT_EQ(prompts.boxes.size(), 1u) << index;
        EXPECT_EQ(prompts.boxes[0].text, "Click on a patch to select it\nbefore saving it as text");
        EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Exclamation);
        EXPECT_EQ(ReadFile(dir.File("set.txt")), (Bytes{'o', 'l', 'd'})) << index;
    }
    EXPECT_TRUE(listed.empty());

    currentIndex = 2;
    sysInfo.texts[InfoOther] = "notes";
    EXPECT_FALSE(Saved()) << "a listing is no file of the set's";
    ASSERT_EQ(listed.size(), 1u);
    // Index 2 must reach the second patch, and the same object, not a copy.
    EXPECT_EQ(listed[0], patches[1].get());
    const auto text = ReadFile(dir.File("set.txt"));
    EXPECT_EQ(std::string(text.begin(), text.end()), "listing 1-2 notes");
    EXPECT_EQ(sysInfo.texts[InfoLastSavedBy], ""); // a listing stamps nothing
}

TEST_F(SaveSyxFileTest, FailedListingIsReportedAndTheOldFileKept) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    currentIndex = 1;
    Choose("set.txt", 2);
    PutFile(dir.File("set.txt"), {'o', 'l', 'd'});
    // Fails while the text is being made. The exception's message must become the box's text, and
    // the old file survives only if it is not emptied before the text is complete.
    env.writePatchText = [](const cPatch&, const SysDataImage&, const SysInfo&, int16_t) -> Bytes {
        throw std::runtime_error("Subscript out of range");
    };
    EXPECT_FALSE(Saved());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Subscript out of range");
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompts.boxes[0].helpTopic, 2011);
    EXPECT_EQ(ReadFile(dir.File("set.txt")), (Bytes{'o', 'l', 'd'}));
}

// Both a save that cannot start and one that breaks off midway must leave the name, the stamps and
// the folder as they were, with one box to tell the user.
TEST_F(SaveSyxFileTest, FailedSaveKeepsTheOldFileTheNameAndTheStamps) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1), SamplePatch(FormatGT3, 0, 1, 2)};
    sysInfo.texts[InfoLastSavedBy] = "Earlier";
    sysInfo.dates[InfoLastSavedOn] = 40000;
    const SysInfo before = sysInfo;
    fileName = dir.File("old.syx");
    saveAs = true;
    // Makes the save stamp the creator as well, so a stamp that slips out of a failed save shows
    // in either pair of fields.
    untitled = true;

    struct Case {
        const char* name;
        std::string target;
        bool limitSize;
    };
    const Bytes old(100, 0x42);
    PutFile(dir.File("existing.syx"), old);
    for (const Case& c : {Case{"folder missing", "missing/new.syx", false},
                          Case{"write breaks off", "existing.syx", true}}) {
        prompts.boxes.clear();
        Choose(c.target, 1);
        bool saved;
        if (c.limitSize) {
            // Lives in this block only, so the limit is lifted before the checks below and before
            // the file is read back.
            FileSizeLimit limit(600); // less than one patch
            saved = Saved();
        } else {
            saved = Saved();
        }
        EXPECT_FALSE(saved) << c.name;
        ASSERT_EQ(prompts.boxes.size(), 1u) << c.name;
        // The box must name the file without its folder: "missing/new.syx" gives "new.syx".
        // Without a slash, find returns npos, and adding 1 wraps to 0, so "existing.syx" is kept
        // whole.
        EXPECT_NE(prompts.boxes[0].text.find(c.target.substr(c.target.find('/') + 1)),
                  std::string::npos)
            << prompts.boxes[0].text;
        EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Exclamation);
        EXPECT_EQ(prompts.boxes[0].helpTopic, 2011);
        EXPECT_EQ(fileName, dir.File("old.syx")) << c.name;
        EXPECT_EQ(sysInfo, before) << c.name;
    }
    EXPECT_EQ(ReadFile(dir.File("existing.syx")), old);
    // The write that broke off may leave no partial or temporary file behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"existing.syx"}));
}

// Replacing a file by renaming another over it needs rights on the folder, not on the file, so
// mode 444 would not stop such a save by itself. The save has to refuse all the same.
TEST_F(SaveSyxFileTest, SaveAsOntoAReadOnlyFileIsRefused) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    fileName = dir.File("old.syx");
    saveAs = true;
    const Bytes old(100, 0x42);
    PutFile(dir.File("locked.syx"), old);
    ::chmod(dir.File("locked.syx").c_str(), 0444);
    Choose("locked.syx", 1);
    // Has to come before the check below: root may write a file whatever its mode, and then there
    // would be no refusal to test.
    WithoutPermissionOverride asAUser;
    if (CanWrite(dir.File("locked.syx").c_str()))
        GTEST_SKIP() << "this process may write a file of mode 444";
    EXPECT_FALSE(Saved());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("Permission denied"), std::string::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].helpTopic, 2011);
    EXPECT_EQ(fileName, dir.File("old.syx"));
    EXPECT_EQ(ReadFile(dir.File("locked.syx")), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"locked.syx"}));
}

// The first save gives the reference bytes. Later ones must match them exactly, which works
// because the clock, the saver's name and the patch stay the same.
TEST_F(SaveSyxFileTest, ASaveKeepsTheFileItsOwnerAndItsLinks) {
    patches = {SamplePatch(FormatGT6, 0, 0, 1)};
    unit = FormatGT6;
    fileName = dir.File("plain.syx");
    ASSERT_TRUE(Saved());
    const Bytes expected = ReadFile(fileName);
    // The shared check picks the path for each save; the callback only points the set at it and
    // reports whether it was written.
    ExpectSavesKeepTheFile(dir.File(""), "set.syx", expected, [this](const std::string& at) {
        fileName = at;
        return Saved();
    });
    EXPECT_TRUE(prompts.boxes.empty());
}

// The same set is saved twice with just the flag changed: first the creator stays as it was, then
// it is replaced by the saver and the current time.
TEST_F(SaveSyxFileTest, UntitledSetStampsTheCreatorToo) {
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    fileName = dir.File("set.syx");
    sysInfo.dates[InfoCreatedOn] = 100;
    sysInfo.texts[InfoCreatedBy] = "Someone";
    ASSERT_TRUE(Saved());
    EXPECT_EQ(sysInfo.texts[InfoCreatedBy], "Someone");
    EXPECT_EQ(sysInfo.dates[InfoCreatedOn], 100);
    untitled = true;
    ASSERT_TRUE(Saved());
    EXPECT_EQ(sysInfo.texts[InfoCreatedBy], "Tester");
    EXPECT_EQ(sysInfo.dates[InfoCreatedOn], kNow);
}

// The name and the patch are valid, so the unit alone stops the save, and no file may be created.
TEST_F(SaveSyxFileTest, UnknownModelSavesNothing) {
    unit = 0;
    patches = {SamplePatch(FormatGT3, 0, 0, 1)};
    fileName = dir.File("set.syx");
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(dir.Names().empty());
}
