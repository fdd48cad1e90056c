// The librarian document without a window: loading and captions, the public members'
// bounds, the factory copy, conversion with its report, and what a save writes.

#include <gtest/gtest.h>

#include "../patchdata/TempFolder.h"
#include "../setsave/ScriptedPrompts.h"
#include "Fixtures.h"
#include "filewriter/FileStamp.h"
#include "librarian/PatchSet.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/PresetNames.h"
#include "patchdata/SyxReader.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace rw {
namespace {

using test::FullSet;
using test::Join;
using test::SetOf;
using test::ZeroPatch;

// Takes a PatchSet through loading, selection, edits, conversion and saving without a window, on
// streams built in memory and with scripted answers in place of dialogs. Loaded makes a set from
// bytes; the saving tests write into a temporary folder and read the file into a second set to
// compare the two. ScriptedPrompts holds the answers to give and records the questions, proposals
// and boxes that came, so a test sets an answer before SaveFile and looks at the records after it.
// The records add up from one save to the next until a test clears them.
PatchSet Loaded(const std::string& name, const Bytes& bytes, bool inMemory, bool setCreator = false,
                int16_t newModel = 0) {
    PatchSet set;
    PatchSet::LoadOptions o;
    o.alreadyInMemory = inMemory;
    o.setCreator = setCreator;
    // A fixed time and user name, so that a creation stamp can be compared for equality.
    o.now = 45000.5;
    o.userName = "Ann";
    o.newFileModel = newModel;
    // Empty bytes go in as a null pointer, not as an empty buffer: that is how the tests load a
    // new set or a file without patches.
    set.Load(name, bytes.empty() ? nullptr : &bytes, o);
    return set;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Tests that care about the difference ask std::filesystem::exists.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct CaptionCase {
    const char* what;
    std::string fileName;
    Bytes bytes;
    bool inMemory;
    std::string caption;
    // Compared with SaveStatus. In the rows below the dumps start out as changed, as they are in
    // no file yet, while new sets and files just read do not, not even the file whose second patch
    // was converted.
    bool marker;
};

TEST(PatchSetCaption, FollowsTheCountTheNameAndTheConversion) {
    const CaptionCase cases[] = {
        {"new set", "", {}, false, "New GT-5 - Syx4", false},
        {"file without patches", "/sets/empty.syx", {}, false, "New - empty.syx", false},
        {"dump of one", "", SetOf(6, {{0, 0}}), true, "Patch - from GT-6", true},
        {"dump of three", "", SetOf(6, {{0, 0}, {0, 1}, {3, 2}}), true, "Patch Set - from GT-6",
         true},
        {"mixed dump", "", Join({ZeroPatch(3, 0, 0), ZeroPatch(6, 0, 1)}), true,
         "Patch Set - converted from GT-3", true},
        {"titled set", "/sets/live.syx", SetOf(3, {{1, 0}, {1, 1}}), false, "Patch Set - live.syx",
         false},
        {"titled patch", "/sets/one.syx", SetOf(3, {{1, 0}}), false, "Patch - one.syx", false},
        {"mixed file", "/sets/mixed.syx",
         Join({ZeroPatch(5, 0, 0), ZeroPatch(3, 1, 0), ZeroPatch(5, 2, 0)}), false,
         "Patch Set - mixed.syx", false},
    };
    for (const CaptionCase& c : cases) {
        // Model 5 for new files goes to every row but shows only in the caption of the new set;
        // the dumps are named by the models of their patches.
        PatchSet set = Loaded(c.fileName, c.bytes, c.inMemory, false, 5);
        // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so an empty name
        // gives an empty title instead of an exception from substr.
        const std::string title = c.fileName.substr(c.fileName.find_last_of('/') + 1);
        EXPECT_EQ(set.Caption("Syx4", title), c.caption) << c.what;
        EXPECT_EQ(set.SaveStatus(), c.marker) << c.what;
        EXPECT_EQ(set.IsUntitled(), c.fileName.empty()) << c.what;
    }
}

TEST(PatchSetLoad, ConvertsLaterPatchesToTheFirstPatchsModel) {
    PatchSet set =
        Loaded("/sets/mixed.syx",
               Join({ZeroPatch(5, 0, 0), ZeroPatch(3, 1, 0), ZeroPatch(5, 2, 0)}), false);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.PatchFormat(), 5);
    EXPECT_TRUE(set.IsConverted());
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(set.OnePatch(k)->PatchFormat(), 5);
    // The converted patch remembers the model it came from, while the set's original format is
    // that of its first patch.
    EXPECT_EQ(set.OnePatch(2)->OriginalPatchFormat(), 3);
    EXPECT_EQ(set.OriginalFormat(), 5);
}

TEST(PatchSetLoad, ADumpWithTheCreatorStampGetsNowAndTheUserName) {
    // With setCreator the stamp is made at loading, from the options' time and name. A dump loaded
    // without it gets its creation date at its first save.
    PatchSet set = Loaded("", SetOf(6, {{0, 0}, {0, 1}}), true, true);
    EXPECT_EQ(std::get<InfoDate>(set.SysInfo(InfoCreatedOn)), 45000.5);
    EXPECT_EQ(std::get<std::string>(set.SysInfo(InfoCreatedBy)), "Ann");
    EXPECT_TRUE(set.SaveStatus());
}

TEST(PatchSetMembers, KeepToTheirBounds) {
    // With no patches there is nothing to address: reads give 255, a write is dropped without
    // marking the set as changed, and a conversion returns no report.
    PatchSet empty = Loaded("", {}, false, false, 5);
    EXPECT_EQ(empty.Data(0), 255);
    empty.Data(0, -1, 7);
    EXPECT_FALSE(empty.SaveStatus());
    EXPECT_FALSE(empty.IsVisible(0));
    EXPECT_FALSE(empty.ConvertTo(3));

    PatchSet set = Loaded("/s.syx", SetOf(3, {{0, 0}, {0, 1}, {0, 2}}), false);
    set.PatchNumber(2);
    EXPECT_EQ(set.PatchNumber(), 770);
    // 4 is one past the last patch and 0 one before the first; both leave the selection at patch
    // 2. The 770 is 3 * 256 + 2, which fits three patches with the second one current.
    set.PatchNumber(4);
    set.PatchNumber(0);
    EXPECT_EQ(set.PatchNumber(), 770);
    EXPECT_EQ(set.Data(2, 5), set.OnePatch(2)->IData(2, 5));
    EXPECT_EQ(set.Data(400), 255);
    EXPECT_EQ(set.OnePatch(0), nullptr);
    EXPECT_EQ(set.OnePatch(4), nullptr);
    // OnePatch counts from 1 and Patches from 0, so patch 3 is element 2. Both give the same
    // object, not a copy, so what a test writes through OnePatch is in the set itself.
    EXPECT_EQ(set.OnePatch(3).get(), set.Patches()[2].get());

    // Positions 0 and 2361 are out of bounds: reads give 255 and writes do nothing. The single
    // SaveStatus check further down covers all these refused calls together, so a call that does
    // change something must stay below it.
    EXPECT_EQ(set.SysData(0), 255);
    EXPECT_EQ(set.SysData(2361), 255);
    set.SysData(0, 1);
    set.SysData(2361, 1);
    set.SysData(7, 255); // the value already there
    EXPECT_EQ(std::get<std::string>(set.SysInfo(5)), "");
    set.SysInfo(5, std::string("x"));
    // The entry keeps its type: a value of another type is refused rather than stored, or a later
    // std::get of the text would throw.
    set.SysInfo(1, InfoDate(3)); // a date where a text belongs
    EXPECT_FALSE(set.SaveStatus());

    set.SysData(7, 12);
    EXPECT_EQ(set.SysData(7), 12);
    EXPECT_TRUE(set.SaveStatus());
}

TEST(PatchSetMembers, DataLetMarksTheCurrentCellOnlyOnAChange) {
    PatchSet set = Loaded("/s.syx", SetOf(6, {{2, 1}, {4, 3}}), false);
    set.PatchNumber(2);
    const uint8_t old = set.Data(10);
    // Writing back the value already there is no change, so neither the cell nor the set is
    // marked.
    set.Data(10, -1, old);
    EXPECT_FALSE(set.SlotModified(4, 3));
    EXPECT_FALSE(set.SaveStatus());
    // Flipping the lowest bit gives a value that differs from the old one whatever the sample
    // patch holds. Patch 2 stands at bank 4, number 3, so that cell is marked and the one of patch
    // 1 is not.
    set.Data(10, -1, uint8_t(old ^ 1));
    EXPECT_EQ(set.OnePatch(2)->Data(10), old ^ 1);
    EXPECT_TRUE(set.SlotModified(4, 3));
    EXPECT_FALSE(set.SlotModified(2, 1));
    EXPECT_TRUE(set.SaveStatus());
}

TEST(PatchSetSelection, EnterStepsThroughTheSetsOrderAndWraps) {
    // With a single patch there is no next one to go to, even though none is selected yet.
    PatchSet one = Loaded("/s.syx", SetOf(3, {{5, 0}}), false);
    EXPECT_FALSE(one.SelectNext());

    PatchSet set = Loaded("/s.syx", SetOf(3, {{0, 0}, {9, 2}, {128, 0}}), false);
    ASSERT_TRUE(set.SelectNext()); // from none to the first
    EXPECT_EQ(set.CurrentPatch(), 1);
    // Starts from the last patch, so the next step has to wrap round to patch 1 instead of running
    // past the end.
    set.PatchNumber(3);
    ASSERT_TRUE(set.SelectNext());
    EXPECT_EQ(set.CurrentPatch(), 1);
    set.SelectNext();
    EXPECT_EQ(set.SelRow(), 9);
    EXPECT_EQ(set.SelCol(), 2);
    set.SelectNext();
    EXPECT_EQ(set.SelRow(), 35); // the temporary row
    EXPECT_TRUE(set.SelectCell(9, 2));
    EXPECT_EQ(set.CurrentPatch(), 2);
    // A cell without a patch refuses the selection and leaves the current patch as it was.
    EXPECT_FALSE(set.SelectCell(9, 3));
    EXPECT_EQ(set.CurrentPatch(), 2);
}

TEST(PatchSetSelection, ActivationResendsOnlyAfterADeactivation) {
    PatchSet set = Loaded("/s.syx", SetOf(3, {{0, 0}}), false);
    EXPECT_FALSE(set.Activate());
    // Deactivating without a current patch leaves nothing to resend, so the next Activate still
    // says no.
    set.Deactivate();
    EXPECT_FALSE(set.Activate()); // no current patch
    set.PatchNumber(1);
    // With a patch current, a new Deactivate asks for one resend. The first Activate after it
    // returns true and uses the request up, so the second returns false. PlugInExiting likewise
    // answers true once and then false.
    set.Deactivate();
    EXPECT_TRUE(set.Activate());
    EXPECT_FALSE(set.Activate());
    EXPECT_TRUE(set.PlugInExiting()); // the selection changed
    EXPECT_FALSE(set.PlugInExiting());
}

TEST(PatchSetGrid, CellsShowPatchesFactoryNamesAndTheLaterOfTwo) {
    test::NeedModelData();
    // Messages of one slot that follow each other make one record, so another patch
    // stands between the two.
    const Bytes twice = Join({SetOf(3, {{0, 1}}, 1), SetOf(3, {{0, 2}}, 5), SetOf(3, {{0, 1}}, 9)});
    // The patches end up in slot order, so the two copies of slot 1-2 are patches 1 and 2, slot
    // 1-3 is patch 3 and the temporary patch is 4. The cell belongs to the later copy, patch 2.
    PatchSet set = Loaded("/s.syx", Join({twice, SetOf(3, {{128, 0}})}), false);
    ASSERT_EQ(set.Count(), 4);
    EXPECT_EQ(set.SlotIndex(0, 1), 2);
    EXPECT_EQ(set.OnePatch(1)->Bank(), 0);
    EXPECT_EQ(set.OnePatch(1)->Num(), 1);
    EXPECT_EQ(set.CellText(0, 1), set.OnePatch(2)->Name());
    EXPECT_EQ(set.CellText(0, 0), PresetName(0, 0, 3));
    // Guards the comparison above, which would also hold if both names were empty.
    EXPECT_FALSE(set.CellText(0, 0).empty());
    EXPECT_EQ(set.SlotIndex(35, 0), 4);
    // Unplaceable gives patch numbers counted from 1, as OnePatch takes them: here the earlier
    // copy, which no cell shows.
    EXPECT_EQ(set.Unplaceable(), std::vector<int>{1});
}

TEST(PatchSetFactoryCopy, FillsAnEmptyUserCellWithItsFactoryPatch) {
    test::NeedModelData();
    struct Case {
        int model, row, col;
    };
    // Row 19, column 4 is the last user cell of a GT-5 set, whose temporary row is 20, so the far
    // end of a grid is covered as well as its first cell.
    for (const Case c : {Case{3, 0, 0}, Case{5, 19, 4}, Case{6, 7, 3}}) {
        PatchSet set = Loaded("/s.syx", SetOf(c.model, {{1, 1}}), false);
        // Makes the only patch current, so that the check below can tell whether the copy moved
        // the selection to the new patch.
        set.PatchNumber(1);
        ASSERT_TRUE(set.FactoryCopy(c.row, c.col)) << c.model;
        const PatchPtr p = set.OnePatch(2);
        int16_t b = int16_t(c.row), n = int16_t(c.col);
        // Changes b and n in place into the bank and number under which the factory data keeps
        // this slot. The patch itself must still carry the row and column of the cell, so those
        // are checked against c and not against b and n.
        MapUserSlot(c.model, b, n);
        for (int i = 0; i <= LastPosition(c.model); ++i)
            ASSERT_EQ(p->Data(i), *ModelData().PresetByte(c.model, b, n, i)) << i;
        // The factory data ends at the model's last position; what the patch holds after it must
        // be 0 and not leftovers.
        for (int i = LastPosition(c.model) + 1; i < PatchDataSize; ++i) EXPECT_EQ(p->Data(i), 0);
        EXPECT_EQ(p->Bank(), c.row);
        EXPECT_EQ(p->Num(), c.col);
        EXPECT_EQ(p->PatchFormat(), c.model);
        EXPECT_EQ(p->OriginalPatchFormat(), c.model);
        EXPECT_EQ(set.SlotIndex(c.row, c.col), 2);
        EXPECT_TRUE(set.SlotModified(c.row, c.col));
        EXPECT_TRUE(set.SaveStatus());
        EXPECT_EQ(set.CurrentPatch(), 1) << "the selection stays";
        EXPECT_FALSE(set.FactoryCopy(c.row, c.col)) << "the cell is taken now";
        // The temporary row is no user slot and has no factory patch to copy.
        EXPECT_FALSE(set.FactoryCopy(set.Layout().tempRow, 0));
    }
}

TEST(PatchSetConvert, MarksEveryCellAndRelaysTheGrid) {
    PatchSet set =
        Loaded("/s.syx", Join({ZeroPatch(3, 0, 0), ZeroPatch(3, 0, 1), ZeroPatch(3, 2, 3)}), false);
    // Selects the last patch, so that a conversion that resets the selection, or moves it to the
    // first patch, is noticed.
    set.PatchNumber(3);
    const auto report = set.ConvertTo(5);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->Clean());
    // A conversion without problems, moves or overflow gives an empty text, so there is nothing to
    // show the user.
    EXPECT_TRUE(ConversionReportText(*report, set.Patches(), set.PatchFormat()).empty());
    EXPECT_EQ(set.PatchFormat(), 5);
    // The grid follows the new model at once: a GT-5 set has columns 0 to 4 and its temporary row
    // right after rows 0 to 19. The three patches fit there and keep their cells, yet each is
    // marked, since its bytes are no longer those of the file.
    EXPECT_EQ(set.Layout().lastCol, 4);
    EXPECT_EQ(set.Layout().tempRow, 20);
    EXPECT_TRUE(set.SlotModified(0, 0) && set.SlotModified(0, 1) && set.SlotModified(2, 3));
    EXPECT_TRUE(set.SaveStatus());
    EXPECT_TRUE(set.IsConverted());
    EXPECT_EQ(set.CurrentPatch(), 3);
    // Converting to the model the set already has, or to a number that is no model, gives no
    // report.
    EXPECT_FALSE(set.ConvertTo(5)) << "already GT-5";
    EXPECT_FALSE(set.ConvertTo(4));
    // A set with a file name keeps it in the caption after a conversion. The model a set came from
    // appears only in the captions of untitled ones.
    EXPECT_EQ(set.Caption("Syx1", "s.syx"), "Patch Set - s.syx");
}

TEST(PatchSetConvert, TheReportNamesPatchesWithProblemsAndPatchesWithoutASlot) {
    // Bank 23 and bank 20 have no place in a GT-5 set; the temporary patch has. The
    // reader leaves the patches in slot order.
    PatchSet set = Loaded(
        "",
        Join({ZeroPatch(3, 23, 0), ZeroPatch(3, 20, 0), ZeroPatch(3, 4, 1), ZeroPatch(3, 128, 0)}),
        true);
    // The stream began with bank 23; sorted, the patches are bank 4, 20, 23 and the temporary one.
    // The patch numbers in the checks below rely on this order, so it is made sure of first.
    ASSERT_EQ(set.OnePatch(1)->Bank(), 4);
    set.OnePatch(1)->ErrorFlags(0x20); // an earlier conversion's problem stays
    const auto report = set.ConvertTo(5);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->problems, std::vector<int>{1});
    // A GT-5 set has banks 0 to 19, so two patches need another place. They take the first free
    // cells in slot order: bank 20, which is 21-1, goes to 1-1-1, and bank 23, which is 24-1, goes
    // to 1-1-2.
    ASSERT_EQ(report->moved.size(), 2u);
    EXPECT_EQ(report->moved[0].from, "21-1");
    EXPECT_EQ(report->moved[0].to, "1-1-1");
    EXPECT_EQ(report->moved[1].from, "24-1");
    EXPECT_EQ(report->moved[1].to, "1-1-2");
    EXPECT_TRUE(report->overflow.empty());
    EXPECT_EQ(set.SlotIndex(0, 0), 2);
    EXPECT_EQ(set.SlotIndex(0, 1), 3);
    EXPECT_EQ(set.SlotIndex(20, 0), 4) << "the temporary row shows the temporary patch";
    const Bytes text = ConversionReportText(*report, set.Patches(), set.PatchFormat());
    const std::string s(text.begin(), text.end());
    // rfind with position 0 can match only at the very start, so this checks what the text begins
    // with. The patch at bank 4, number 1 stayed in its cell and is called 1-5-2 in GT-5
    // numbering: first group, fifth bank, second patch.
    EXPECT_EQ(s.rfind("Patch 1-5-2\r\n\r\nOne or more assign targets not supported\r\n\r\n"
                      "--------------------\r\n",
                      0),
              0u)
        << s;
    EXPECT_NE(s.find("Patch 21-1: " + set.OnePatch(2)->Name() + " is now 1-1-1\r\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("Patch 24-1: " + set.OnePatch(3)->Name() + " is now 1-1-2\r\n"),
              std::string::npos)
        << s;
    // The text is plain bytes for a file, so no terminating zero may come along.
    EXPECT_NE(text.back(), 0);
}

TEST(PatchSetConvert, EveryPatchKeepsACellOrLeavesForASetOfItsOwn) {
    struct Case {
        int from, to;
        std::size_t moved, overflow;
        std::string firstFrom, firstTo; // the first patch moved, and where
    };
    // GT-5 to GT-3: the fifth column of 20 rows has no place in a grid of four columns, so 20
    // patches move to rows from 20 on. GT-6 to GT-5: rows 20 to 34 hold 15 * 4 = 60 patches, of
    // which 20 fill the free fifth column and 40 are left over. GT-3 and GT-6 have the same user
    // slots, so nothing moves.
    for (const Case& c : {Case{5, 3, 20, 0, "1-1-5", "21-1"}, Case{6, 5, 20, 40, "21-1", "1-1-5"},
                          Case{3, 6, 0, 0, "", ""}}) {
        const std::string what = "GT-" + std::to_string(c.from) + " to GT-" + std::to_string(c.to);
        PatchSet set = Loaded("/full.syx", FullSet(c.from), false);
        const int before = set.Count();
        const auto report = set.ConvertTo(int16_t(c.to));
        ASSERT_TRUE(report) << what;
        EXPECT_EQ(report->moved.size(), c.moved) << what;
        EXPECT_EQ(report->overflow.size(), c.overflow) << what;
        // No patch gets lost: what is no longer in the set is in the overflow, and nowhere else.
        EXPECT_EQ(set.Count() + int(report->overflow.size()), before) << what;
        EXPECT_TRUE(set.Unplaceable().empty()) << what << ": every patch left has its cell";
        // Without moves the list is empty, and reading its first element below would be out of
        // range.
        if (c.moved == 0) continue;
        EXPECT_EQ(report->moved[0].from, c.firstFrom) << what;
        EXPECT_EQ(report->moved[0].to, c.firstTo) << what;
    }
}

// Googletest makes a new fixture object for each test, so every test starts with unused prompts
// and a folder of its own. Within one test both live on across saves, and a loop over cases has to
// reset them itself.
class PatchSetSave : public ::testing::Test {
  protected:
    SaveEnvironment Env(InfoDate now = 46000) {
        return SaveEnvironment{prompts, 0x10, now, "Bob", nullptr};
    }
    // Reads the path as a file on disk, not as a dump in memory, so the set takes that file for
    // its own and a plain save can go back to it.
    PatchSet Reload(const std::string& path) { return Loaded(path, ReadFile(path), false); }

    test::ScriptedPrompts prompts;
    test::TempFolder folder;
};

TEST_F(PatchSetSave, AConvertedSetIsSavedUnderAChosenNameAndReadsBack) {
    PatchSet set =
        Loaded(folder.File("in.syx"),
               Join({ZeroPatch(6, 0, 0), ZeroPatch(6, 3, 2), ZeroPatch(6, 128, 0)}), false);
    set.OnePatch(2)->Data(10, 0x33);
    ASSERT_TRUE(set.ConvertTo(3));
    prompts.fileAnswer = ChosenFile{folder.File("out.syx"), 1};
    // false asks for a plain save, not for Save As. The conversion makes it ask for a name all the
    // same, so that the file of the old model is not silently replaced; the one recorded proposal
    // shows this.
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(prompts.proposed.size(), 1u);
    EXPECT_FALSE(set.SaveStatus());
    EXPECT_FALSE(set.SlotModified(3, 2));
    EXPECT_EQ(set.FileName(), folder.File("out.syx"));

    PatchSet back = Reload(folder.File("out.syx"));
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.PatchFormat(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(back.OnePatch(k)->Bank(), set.OnePatch(k)->Bank());
        EXPECT_EQ(back.OnePatch(k)->Num(), set.OnePatch(k)->Num());
        // Data bytes in a SysEx message have seven bits, so the top bit of a byte held in memory
        // does not reach the file. It is masked off before comparing.
        for (int i = 0; i < PatchBytes(3); ++i)
            ASSERT_EQ(back.OnePatch(k)->Data(i), set.OnePatch(k)->Data(i) & 0x7F) << k << " " << i;
    }
    // Given a name, the set is that file's: the next save writes it without asking,
    // until a conversion changes the set again.
    set.OnePatch(2)->Data(10, 0x34);
    set.SaveStatus(true);
    // A different answer lies ready as a trap: had the second save opened the dialog, the set
    // would have gone to elsewhere.syx, which must not exist at the end.
    prompts.fileAnswer = ChosenFile{folder.File("elsewhere.syx"), 1};
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(prompts.proposed.size(), 1u);
    EXPECT_EQ(Reload(folder.File("out.syx")).OnePatch(2)->Data(10), 0x34);
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere.syx")));
    ASSERT_TRUE(set.ConvertTo(6));
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    ASSERT_EQ(prompts.proposed.size(), 2u);
    // After the second conversion the dialog comes again, and it starts from the file the set was
    // last saved to, not from the one it was loaded from.
    EXPECT_EQ(prompts.proposed[1], folder.File("out.syx")) << "proposed where it is";
}

TEST_F(PatchSetSave, EarlierCopiesOfASlotAreNamedAndLeftOutOnlyWhenTheUserAgrees) {
    // Bank 2 read twice, another patch between: the grid shows the later copy only.
    PatchSet set = Loaded(folder.File("in.syx"),
                          Join({SetOf(5, {{1, 0}}, 1), SetOf(5, {{2, 0}}, 5), SetOf(5, {{1, 0}}, 9),
                                SetOf(5, {{6, 1}})}),
                          false);
    ASSERT_EQ(set.Count(), 4);
    // Marks the set as changed by hand, so that the check after the refused save shows that the
    // mark was kept and not just never set.
    set.SaveStatus(true);
    prompts.fileAnswer = ChosenFile{folder.File("out.syx"), 1};
    prompts.yesAnswer = false;
    // The question about the left-out copies comes before the file dialog, so No ends the save
    // with nothing chosen and nothing written.
    EXPECT_EQ(set.SaveFile(true, Env()), SaveResult::Nothing);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("Patch 1-2-1: "), std::string::npos)
        << prompts.questions[0].text;
    EXPECT_TRUE(prompts.proposed.empty()) << "no dialog after No";
    EXPECT_TRUE(set.SaveStatus());

    prompts.yesAnswer = true;
    ASSERT_EQ(set.SaveFile(true, Env()), SaveResult::Partial);
    PatchSet back = Reload(folder.File("out.syx"));
    // Four patches less the one earlier copy. In the file the later copy moves up to first place,
    // so it is compared with patch 2 of the window.
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.OnePatch(1)->Bank(), 1);
    EXPECT_EQ(back.OnePatch(1)->Patch(), set.OnePatch(2)->Patch()) << "the copy the grid shows";
    EXPECT_TRUE(set.SaveStatus()) << "the file holds less than the window";
    EXPECT_EQ(set.NotInFile(), 1);
}

TEST_F(PatchSetSave, TheQuestionListsTenPatchesAndCountsTheRest) {
    Bytes twice;
    for (int bank = 0; bank < 14; ++bank) twice = Join({twice, SetOf(6, {{bank, 0}}, bank)});
    // The second round starts only after the first has gone through all banks, so equal slots
    // never follow each other directly and each bank keeps two records. That leaves 14 earlier
    // copies without a cell.
    for (int bank = 0; bank < 14; ++bank) twice = Join({twice, SetOf(6, {{bank, 0}}, bank + 40)});
    PatchSet set = Loaded(folder.File("in.syx"), twice, false);
    ASSERT_EQ(set.Unplaceable().size(), 14u);
    prompts.yesAnswer = false;
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Nothing);
    ASSERT_EQ(prompts.questions.size(), 1u);
    const std::string& text = prompts.questions[0].text;
    std::size_t listed = 0;
    // Each listed patch starts a line of its own, so counting the line starts counts the patches.
    // Searching on from at + 1 is what moves the loop forward. 10 listed and 4 counted make up the
    // 14.
    for (std::size_t at = text.find("\nPatch "); at != std::string::npos;
         at = text.find("\nPatch ", at + 1))
        ++listed;
    EXPECT_EQ(listed, 10u) << text;
    EXPECT_NE(text.find("and 4 more\n"), std::string::npos) << text;
}

TEST_F(PatchSetSave, TheCreationIsStampedByTheFirstSaveOnly) {
    // Loaded without setCreator, so the creation date is still open and the first save has to fill
    // it in.
    PatchSet set = Loaded("", SetOf(6, {{0, 0}}), true);
    set.Caption("Syx1", "");
    prompts.fileAnswer = ChosenFile{folder.File("dump.syx"), 1};
    ASSERT_EQ(set.SaveFile(false, Env(46000)), SaveResult::Whole);
    EXPECT_EQ(std::get<InfoDate>(set.SysInfo(InfoCreatedOn)), 46000);
    set.Caption("Syx1", "dump.syx");
    set.Data(20, -1, 1); // nothing current: no change
    set.SaveStatus(true);
    ASSERT_EQ(set.SaveFile(false, Env(47000)), SaveResult::Whole);
    EXPECT_EQ(prompts.proposed.size(), 1u) << "the second save writes where the first did";
    EXPECT_EQ(std::get<InfoDate>(set.SysInfo(InfoCreatedOn)), 46000);
    EXPECT_EQ(std::get<InfoDate>(set.SysInfo(InfoLastSavedOn)), 47000);
    // Loaded offers 45000.5 as the time, so the 46000 read here can only come from the file.
    EXPECT_EQ(std::get<InfoDate>(Reload(folder.File("dump.syx")).SysInfo(InfoCreatedOn)), 46000);
}

TEST_F(PatchSetSave, AnOutsideNameIsOfferedButNeverWrittenWithoutTheDialog) {
    PatchSet set = Loaded("../../downloads/live.syx", SetOf(3, {{0, 0}}), true);
    // An empty answer is a cancelled dialog: the save ends with the name and the change mark as
    // they were.
    prompts.fileAnswer = std::nullopt;
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Nothing);
    ASSERT_EQ(prompts.proposed.size(), 1u);
    // Only the last part of the name is offered. The folders in front of it came with the data and
    // must not decide where a file is written, while FileName still returns the name in full.
    EXPECT_EQ(prompts.proposed[0], "live.syx");
    EXPECT_EQ(set.FileName(), "../../downloads/live.syx");
    EXPECT_TRUE(set.SaveStatus());

    prompts.fileAnswer = ChosenFile{folder.File("live.syx"), 1};
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(set.FileName(), folder.File("live.syx"));
    // Marks the set again and saves plainly: the path now comes from the dialog, so it is written
    // without another proposal.
    set.SaveStatus(true);
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(prompts.proposed.size(), 2u) << "once chosen, the name is the set's own";
}

TEST_F(PatchSetSave, ABackupsWindowProposesTheFilesOwnPath) {
    // A backup opened in a window of its own is named by the file it was kept for.
    const std::string own = folder.File("gig.syx");
    // Loaded as a dump already in memory, like the set in the test above, but under a full path,
    // which is proposed whole and not cut down to its last part.
    PatchSet set = Loaded(own, SetOf(3, {{0, 0}}), true);
    prompts.fileAnswer = std::nullopt;
    EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Nothing);
    ASSERT_EQ(prompts.proposed.size(), 1u);
    EXPECT_EQ(prompts.proposed[0], own);
    EXPECT_EQ(set.DiskFile(), "") << "the window is not the file's own";
}

TEST_F(PatchSetSave, ATextListingLeavesTheSetUnsaved) {
    PatchSet set = Loaded(folder.File("in.syx"), SetOf(3, {{0, 0}}), true);
    // The listing writer receives a single patch, so one has to be current.
    set.PatchNumber(1);
    // The second member is the kind of file picked in the dialog: 2 writes the text listing, while
    // the tests that want a set file give 1.
    prompts.fileAnswer = ChosenFile{folder.File("p.txt"), 2};
    SaveEnvironment env = Env();
    // Stands in for the real listing writer with one byte that no set file consists of, so the
    // check of the file shows that this function wrote it.
    env.writePatchText = [](const cPatch&, const SysDataImage&, const SysInfo&, int16_t) {
        return Bytes{'x'};
    };
    // A file was written, but the result speaks of the set, which is still in no file. Reporting a
    // save here would let the window close without asking.
    EXPECT_EQ(set.SaveFile(false, env), SaveResult::Nothing);
    EXPECT_EQ(ReadFile(folder.File("p.txt")), Bytes{'x'});
    EXPECT_TRUE(set.SaveStatus());
}

TEST_F(PatchSetSave, AFileChangedOnDiskSinceItWasReadOrSavedIsWrittenOverOnlyWhenTheUserSaysSo) {
    const std::string path = folder.File("set.syx");
    const auto rewrite = [&] { test::PutFile(path, SetOf(6, {{3, 3}})); };
    const auto touch = [&] {
        // UTIME_OMIT leaves the access time alone. The modification time goes 100 seconds ahead of
        // now, so it differs from the one just read even where the clock of the file system is
        // coarse. The contents stay the same, so this case shows that the time alone brings up the
        // question.
        const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 100, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    };
    const auto remove = [&] { std::filesystem::remove(path); };
    using A = ChangedFileAnswer;
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // what another program does to the file
        A answer;
        std::optional<ChosenFile> saveAs; // the dialog's answer, when it comes
        // asked: the question about the changed file comes. saved: SaveFile returns Whole.
        // overwritten: the original path then holds this set's edit. Save As to another file is
        // saved but not overwritten, which is why the last two are kept apart.
        bool asked, saved, overwritten;
    };
    const Case cases[] = {
        {"untouched", [] {}, A::Cancel, {}, false, true, true},
        {"rewritten, Cancel", rewrite, A::Cancel, {}, true, false, false},
        {"rewritten, Save Anyway", rewrite, A::SaveAnyway, {}, true, true, true},
        {"touched, Cancel", touch, A::Cancel, {}, true, false, false},
        {"deleted, Save Anyway", remove, A::SaveAnyway, {}, true, true, true},
        {"deleted, Save As", remove, A::SaveAs, ChosenFile{folder.File("other.syx"), 1}, true, true,
         false},
        {"rewritten, Save As cancelled", rewrite, A::SaveAs, std::nullopt, true, false, false},
    };
    for (const Case& c : cases) {
        const Bytes mine = SetOf(6, {{0, 0}, {0, 1}});
        test::PutFile(path, mine);
        // Loaded is not used here because it passes no stamp, and without one there is nothing to
        // compare the file with.
        PatchSet set;
        PatchSet::LoadOptions o;
        o.stamp = ReadFileStamp(path); // as the reading found the file
        set.Load(path, &mine, o);
        set.OnePatch(1)->Data(5, 0x22);
        set.SaveStatus(true);
        // The prompts are shared by all rows, so the records and answers of the row before are
        // dropped first.
        prompts = {};
        prompts.changedAnswer = c.answer;
        prompts.fileAnswer = c.saveAs;
        // Has to run after the stamp was read and before the save, as the other program's change
        // falls between the two.
        c.meanwhile();
        // Taken after the other program's change, since that is the state a refused save must
        // leave alone. For a deleted file it is empty, and it stays empty when the set goes
        // elsewhere.
        const Bytes before = ReadFile(path);

        EXPECT_EQ(set.SaveFile(false, Env()) == SaveResult::Whole, c.saved) << c.what;
        ASSERT_EQ(prompts.changedQuestions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            // The flag beside the path tells whether the file is gone, and the expected value
            // comes from the row's name. A new row about a deleted file therefore has to begin
            // with that word.
            EXPECT_EQ(prompts.changedQuestions[0],
                      std::pair(path, std::string(c.what).starts_with("deleted")));
        }
        EXPECT_EQ(prompts.proposed.size(), c.answer == A::SaveAs ? 1u : 0u) << c.what;
        if (c.overwritten) {
            EXPECT_EQ(Reload(path).OnePatch(1)->Data(5), 0x22) << c.what;
        } else {
            EXPECT_EQ(ReadFile(path), before) << c.what << ": nothing written over it";
        }
        EXPECT_EQ(set.SaveStatus(), !c.saved) << c.what;
        if (!c.saved) continue;
        // The stamp is the one of this save: the next save over it asks nothing.
        set.SaveStatus(true);
        // Cleared so that only the second save counts. It passes without a question only if the
        // first save replaced the old stamp with that of the file it wrote; after Save As that
        // file is other.syx.
        prompts.changedQuestions.clear();
        EXPECT_EQ(set.SaveFile(false, Env()), SaveResult::Whole) << c.what;
        EXPECT_TRUE(prompts.changedQuestions.empty()) << c.what;
    }
}

// A GT-6 set of all 140 user slots.
Bytes FullGT6Set() {
    Bytes out;
    for (int bank = 0; bank < 35; ++bank)
        for (int num = 0; num < 4; ++num) {
            const Bytes one = test::PatchStream(*test::SamplePatch(6, bank, num, bank + num), 6);
            out.insert(out.end(), one.begin(), one.end());
        }
    return out;
}

TEST_F(PatchSetSave, AFileThatHoldsLessThanTheWindowLeavesTheSetChanged) {
    struct Case {
        const char* what;
        bool yes; // the answer to "File contains several patches..."
        int inFile;
        bool changed;
    };
    for (const Case& c : {Case{"Yes: all patches", true, 140, false},
                          Case{"No: the current patch only", false, 1, true}}) {
        const std::string path = folder.File("full.syx");
        // Written anew for each row, because the row before saved over the same path.
        test::PutFile(path, FullGT6Set());
        PatchSet set = Reload(path);
        ASSERT_EQ(set.Count(), 140);
        set.PatchNumber(7); // nothing changed: the set was saved as it stands
        prompts = {};
        prompts.yesAnswer = c.yes;
        ASSERT_EQ(set.SaveFile(false, Env()), c.yes ? SaveResult::Whole : SaveResult::Partial)
            << c.what;
        ASSERT_EQ(prompts.questions.size(), 1u) << c.what;
        // After No the file holds 1 patch and 139 are only in the window. After Yes nothing is
        // missing.
        EXPECT_EQ(set.NotInFile(), 140 - c.inFile) << c.what;
        EXPECT_EQ(Reload(path).Count(), c.inFile) << c.what;
        EXPECT_EQ(set.SavedCount(), c.inFile) << c.what;
        EXPECT_EQ(set.SaveStatus(), c.changed) << c.what << ": the close question";
        // Patch 7 stands at row 1, column 2 and is written with either answer, so its cell is
        // unmarked both times. Row 34, column 3 is the last slot, in the file only after Yes. Its
        // mark comes from the save, as nothing was edited.
        EXPECT_FALSE(set.SlotModified(set.SelRow(), set.SelCol())) << c.what << ": in the file";
        EXPECT_EQ(set.SlotModified(34, 3), c.changed) << c.what << ": not in the file";
        EXPECT_EQ(set.Count(), 140) << c.what;
    }
}

// A set of 8 patches, the third with a wrong checksum in its fifth message.
Bytes SetWithADamagedPatch() {
    Bytes out;
    for (int num = 0; num < 4; ++num)
        for (int bank = 0; bank < 2; ++bank) {
            Bytes one = test::PatchStream(*test::SamplePatch(6, bank, num, bank * 4 + num), 6);
            if (bank == 0 && num == 2) {
                const auto messages = test::SplitMessages(one);
                std::size_t at = 0;
                for (std::size_t k = 0; k < 5; ++k) at += messages[k].size();
                // After five messages at points just past the fifth one, whose last two bytes are
                // the checksum and the end mark, so at - 2 is the checksum. Flipping its lowest
                // bit keeps it a valid data byte: the message stays whole in form and only its sum
                // is wrong.
                one[at - 2] ^= 0x01;
            }
            out.insert(out.end(), one.begin(), one.end());
        }
    return out;
}

TEST_F(PatchSetSave, ASetNotReadWholeKeepsItsOriginalAtTheFirstSaveOverIt) {
    const std::string path = folder.File("gig.syx");
    const std::string copy = folder.File("gig (original).syx");
    const Bytes original = SetWithADamagedPatch();
    test::PutFile(path, original);
    PatchSet set = Reload(path);
    // The damaged patch is left out as a whole and the other seven are kept. From here on the set
    // holds less than its file, and a save over that file would lose the damaged patch's bytes for
    // good.
    ASSERT_EQ(set.Count(), 7);
    set.SaveStatus(true);

    // Save As to another file leaves the original where it is: nothing to keep yet.
    prompts.fileAnswer = ChosenFile{folder.File("other.syx"), 1};
    ASSERT_EQ(set.SaveFile(true, Env()), SaveResult::Whole);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(prompts.boxes.empty());

    // Saving over it again, through the dialog, keeps it first and says where.
    prompts.fileAnswer = ChosenFile{path, 1};
    ASSERT_EQ(set.SaveFile(true, Env()), SaveResult::Whole);
    // The copy is the old file byte for byte, damaged message included, and not a set written out
    // again.
    EXPECT_EQ(ReadFile(copy), original);
    // The new file holds the seven patches the window shows, so it reads back without a gap.
    EXPECT_EQ(Reload(path).Count(), 7);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("\"gig (original).syx\""), std::string::npos)
        << prompts.boxes[0].text;

    // Only the first save over it: the next ones write the file alone.
    set.SaveStatus(true);
    // A plain save this time. The file on disk is now the set's own work, so no second copy is
    // made and the count of boxes stays at one.
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(ReadFile(copy), original);
    EXPECT_FALSE(std::filesystem::exists(folder.File("gig (original 2).syx")));
}

TEST_F(PatchSetSave, TheFirstCtrlSOverASetNotReadWholeKeepsItsOriginalBesideIt) {
    const std::string path = folder.File("gig.syx");
    const Bytes original = SetWithADamagedPatch();
    test::PutFile(path, original);
    test::PutFile(folder.File("gig (original).syx"), Bytes{1, 2, 3}); // a name taken
    PatchSet set = Reload(path);
    set.SaveStatus(true);
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    // With the first name taken, the copy gets the next free one. The file already there may be an
    // earlier original, so it must keep its three bytes.
    EXPECT_EQ(ReadFile(folder.File("gig (original 2).syx")), original);
    EXPECT_EQ(ReadFile(folder.File("gig (original).syx")), (Bytes{1, 2, 3}));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("gig (original 2).syx"), std::string::npos);
}

// The patches of a stream of one model, read on their own.
std::vector<PatchPtr> ReadAlone(const Bytes& bytes) {
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    SysInfo info;
    ParseSysExBuffer(bytes, patches, sys, info);
    return patches;
}

TEST(PatchSetLoad, PatchesOfAFileOfSeveralModelsWithoutACellLeaveInTheirOwnModel) {
    // In a GT-5 set the GT-6 banks 21 to 35 have no cell, and the GT-6 1-1 and 1-2 take
    // the cells of the two GT-5 patches.
    PatchSet set = Loaded("/sets/mixed.syx", test::TwoThenAll(5, 6), false);
    EXPECT_EQ(set.PatchFormat(), 5);
    // 20 banks of four GT-6 patches fill 80 cells. What is left over is the 60 patches of the 15
    // banks beyond those and the two GT-5 patches, 62 in all.
    EXPECT_EQ(set.Count(), 80);
    EXPECT_TRUE(set.Unplaceable().empty()) << "the grid hides nothing";
    EXPECT_TRUE(set.SaveStatus()) << "the set holds less than its file";
    for (int k = 1; k <= set.Count(); ++k) EXPECT_EQ(set.OnePatch(k)->PatchFormat(), 5);

    const std::vector<PatchPtr> left = set.TakeOverflow();
    ASSERT_EQ(left.size(), 62u);
    // These two have to equal the patches that TwoThenAll puts in front, number 90 included, or
    // the comparison below fails.
    const std::vector<PatchPtr> gt5 = ReadAlone(SetOf(5, {{0, 0}, {0, 1}}, 90));
    const std::vector<PatchPtr> gt6 = ReadAlone(FullSet(6));
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(left[k]->PatchFormat(), 5);
        EXPECT_EQ(left[k]->Patch(), gt5[k]->Patch()) << "as the file holds it";
    }
    for (std::size_t k = 2; k < left.size(); ++k) {
        EXPECT_EQ(left[k]->PatchFormat(), 6) << k;
        // k starts at 2 because the two GT-5 patches come first. For k = 2 the index is 80, which
        // is bank 20, number 0: the first GT-6 patch without a cell.
        EXPECT_EQ(left[k]->Patch(), gt6[k - 2 + 80]->Patch()) << k << ": never converted";
    }
    EXPECT_TRUE(set.TakeOverflow().empty()) << "handed over once";

    // A file of one model keeps its earlier copies in the set, as before.
    PatchSet copies = Loaded(
        "/s.syx", Join({SetOf(6, {{0, 1}}, 1), SetOf(6, {{0, 2}}), SetOf(6, {{0, 1}})}), false);
    EXPECT_EQ(copies.Count(), 3);
    // Only a file of several models pushes patches out. Here the earlier copy stays in the set
    // without a cell, so the set still holds all its file does and is not marked as changed.
    EXPECT_TRUE(copies.TakeOverflow().empty());
    EXPECT_FALSE(copies.SaveStatus());
}

TEST(PatchSetSelection, EnterPassesOverPatchesNoCellShows) {
    // Slot 1-2 read twice with another patch between: the first copy has no cell.
    PatchSet set =
        Loaded("/s.syx",
               Join({SetOf(6, {{0, 1}}, 1), SetOf(6, {{0, 2}}, 5), SetOf(6, {{0, 1}}, 9)}), false);
    ASSERT_EQ(set.Count(), 3);
    ASSERT_EQ(set.Unplaceable(), std::vector<int>{1});
    // Six steps go round the two shown patches three times, so both the first step from no
    // selection and the wrap at the end have to pass over patch 1.
    for (int step = 0; step < 6; ++step) {
        ASSERT_TRUE(set.SelectNext());
        EXPECT_EQ(set.SlotIndex(set.SelRow(), set.SelCol()), set.CurrentPatch()) << step;
        EXPECT_NE(set.CurrentPatch(), 1) << step;
    }
    // With the other shown patch gone, Enter has nothing else to go to.
    PatchSet two = Loaded("/s.syx", Join({SetOf(6, {{0, 1}}, 1), SetOf(6, {{0, 1}}, 9)}), false);
    ASSERT_TRUE(two.SelectCell(0, 1));
    EXPECT_FALSE(two.SelectNext());
    EXPECT_EQ(two.CurrentPatch(), two.SlotIndex(0, 1));
}

TEST(PatchSetConvert, EachOverflowPatchIsNumberedAfreshAndTheReportSaysWhere) {
    PatchSet set = Loaded("/full.syx", FullSet(6), false);
    // Not const, because the window names are put into the report further down.
    auto report = set.ConvertTo(5);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->convertedFrom, 6);
    ASSERT_EQ(report->overflowSets.size(), 1u);
    const OverflowGroup& g = report->overflowSets[0];
    EXPECT_EQ(g.model, 5);
    ASSERT_EQ(g.patches.size(), 40u);
    EXPECT_EQ(g.patches[0]->Number(), "1-1-1");
    // Packed five to a row, patch 40 is at row 7, column 4. Row 7 is the third bank of the second
    // group, which gives 2-3-5.
    EXPECT_EQ(g.patches[39]->Number(), "2-3-5");
    ASSERT_EQ(report->overflowNames.size(), 40u);
    // Banks 21 to 25 hold 20 patches, and these took the free fifth column of the set, so the
    // first patch left over is 26-1.
    EXPECT_EQ(report->overflowNames[0].from, "26-1");
    EXPECT_EQ(report->overflowNames[0].to, "1-1-1");
    // The text quotes the window each patch went to, so the names have to be filled in after the
    // conversion and before the text is made.
    for (auto& m : report->overflowNames) m.window = "Patch Set - converted from GT-6 - Syx2";
    const Bytes text = ConversionReportText(*report, set.Patches(), set.PatchFormat());
    const std::string s(text.begin(), text.end());
    EXPECT_NE(s.find("Patch 26-1: " + g.patches[0]->Name() +
                     " is now 1-1-1 in Patch Set - converted from GT-6 - Syx2\r\n"),
              std::string::npos)
        << s;

    // The set of its own: changed in every cell, named by where its patches came from.
    PatchSet own;
    PatchSet::LoadOptions o;
    o.setCreator = true;
    o.now = 45000.5;
    o.userName = "Ann";
    own.MakeOverflow(g, report->convertedFrom, EmptySysData(), o);
    EXPECT_EQ(own.Count(), 40);
    EXPECT_EQ(own.PatchFormat(), 5);
    EXPECT_EQ(own.Caption("Syx2", ""), "Patch Set - converted from GT-6 - Syx2");
    EXPECT_TRUE(own.SaveStatus());
    // 40 patches fill rows 0 to 7 of five columns, so row 7, column 4 is the last one. All of them
    // are marked, as no file holds this set yet.
    EXPECT_TRUE(own.SlotModified(0, 0) && own.SlotModified(7, 4));
    EXPECT_EQ(own.SlotIndex(7, 4), 40);
    EXPECT_EQ(std::get<std::string>(own.SysInfo(InfoCreatedBy)), "Ann");
    EXPECT_TRUE(own.Unplaceable().empty());

    PatchSet unconverted;
    // 0 as the model converted from means that nothing was converted, so the caption names the
    // group's own model and, for one patch, says Patch and not Patch Set.
    unconverted.MakeOverflow({6, {test::SamplePatch(6, 30, 1, 4)}}, 0, EmptySysData(), o);
    EXPECT_EQ(unconverted.Caption("Syx3", ""), "Patch - from GT-6 - Syx3");
}

TEST(OverflowSets, PatchesOnTheirOwnSlotsGoToTheFirstSetOfTheirModelWithTheSlotFree) {
    const std::vector<PatchPtr> patches = {
        test::SamplePatch(6, 3, 1, 1), test::SamplePatch(5, 3, 1, 2), test::SamplePatch(6, 3, 1, 3),
        test::SamplePatch(6, 0, 0, 4), test::SamplePatch(6, 3, 1, 5)};
    // Patch 0 opens a GT-6 set and patch 1 a GT-5 set. Patch 2 finds its slot taken by patch 0 and
    // opens a third. Patch 3 has a free slot in the first set and is sorted in before patch 0.
    // Patch 4 finds its slot taken in both GT-6 sets and opens the fourth.
    const std::vector<OverflowGroup> groups = GroupOnOwnSlots(patches);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].model, 6);
    EXPECT_EQ(groups[0].patches, (std::vector<PatchPtr>{patches[3], patches[0]})) << "slot order";
    EXPECT_EQ(groups[1].model, 5);
    EXPECT_EQ(groups[1].patches, std::vector<PatchPtr>{patches[1]});
    EXPECT_EQ(groups[2].patches, std::vector<PatchPtr>{patches[2]});
    EXPECT_EQ(groups[3].patches, std::vector<PatchPtr>{patches[4]});
    EXPECT_EQ(patches[4]->Number(), "4-2") << "each keeps its slot";

    std::vector<PatchPtr> many;
    // All 103 patches claim the same slot, so the numbers below show that packing ignores where a
    // patch came from and hands out new slots.
    for (int k = 0; k < 103; ++k) many.push_back(test::SamplePatch(5, 0, 0, k));
    const std::vector<OverflowGroup> packed = PackFromFirstSlot(many, 5);
    // A GT-5 set has 20 * 5 = 100 user slots, the last of them 4-5-5. The remaining three start
    // again at 1-1-1 in a second set.
    ASSERT_EQ(packed.size(), 2u);
    EXPECT_EQ(packed[0].patches.size(), 100u);
    EXPECT_EQ(packed[0].patches[99]->Number(), "4-5-5");
    EXPECT_EQ(packed[1].patches[2]->Number(), "1-1-3");
}

TEST_F(PatchSetSave, AFileOfSeveralModelsKeepsItsOriginalAtTheFirstSaveOverIt) {
    const std::string path = folder.File("mixed.syx");
    const Bytes original = test::TwoThenAll(5, 6);
    test::PutFile(path, original);
    PatchSet set = Reload(path);
    ASSERT_EQ(set.Count(), 80);
    // The answer names the set's own file, so the save ends there whether or not it asks for a
    // name.
    prompts.fileAnswer = ChosenFile{path, 1};
    ASSERT_EQ(set.SaveFile(false, Env()), SaveResult::Whole);
    // The old file held 142 patches and the new one holds 80. The copy keeps the other 62 on disk,
    // in their own model, even if the overflow is never saved.
    EXPECT_EQ(ReadFile(folder.File("mixed (original).syx")), original);
    EXPECT_EQ(Reload(path).Count(), 80);
}

} // namespace
} // namespace rw
