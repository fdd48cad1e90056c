#pragma once
// The document a librarian window shows: the patches of one set, all in the window's
// model, the system data and file information that came with them, the file they
// belong to, which patch is selected and which cell shows which patch (SetGrid.h).
// Loading is its own; the save (SaveSyxFile.h), the conversion (SetConversion.h) and
// the drag (SetDrag.h) are units of their own that it hands its state to. No windows
// here; the window draws and sends what this says.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "librarian/OverflowSets.h"
#include "librarian/SetConversion.h"
#include "librarian/SetGrid.h"
#include "patchdata/FileInfo.h"
#include "patchdata/PatchClip.h"
#include "patchdata/SysData.h"
#include "patchdata/SyxReader.h"
#include "patchdata/cPatch.h"
#include "setsave/SaveSyxFile.h"

namespace rw {

// A file-information value: a date at 0 and 2, a text at 1, 3 and 4.
using SysInfoValue = std::variant<InfoDate, std::string>;

class PatchSet {
  public:
    PatchSet();

    // Loading, once: bytes is the document (nothing for a new empty set).
    struct LoadOptions {
        bool alreadyInMemory = false;
        bool setCreator = false;
        InfoDate now = 0;
        std::string userName;
        int16_t newFileModel = 0;
        FileStamp stamp; // the file the bytes were read from, as it stood then
    };
    // What the reading found and left out.
    SyxReadReport Load(const std::string& fileName, const std::vector<uint8_t>* bytes,
                       const LoadOptions& options);

    // A set of its own for patches another set had no cell for, each on the slot it
    // holds: in memory and changed in every cell, its creation stamped as options say.
    // from: the model the patches were converted from, 0 when they are in their own.
    void MakeOverflow(OverflowGroup group, int16_t from, const SysDataImage& sysData,
                      const LoadOptions& options);
    // The patches of a file of several models that have no cell in this set (none in
    // its model, or a later patch took theirs), left in their own models for sets of
    // their own; handed over once.
    std::vector<PatchPtr> TakeOverflow() { return std::exchange(overflow_, {}); }

    // The caption; title is the file's title. A caption built without a file name
    // makes the next save stamp the creation.
    std::string Caption(const std::string& myKey, const std::string& title);

    // One byte of the current patch: flat position i (j = -1) or byte j of block i.
    uint8_t Data(int i, int j = -1) const;
    void Data(int i, int j, uint8_t b);
    bool SaveStatus() const { return saveStatus_; }
    void SaveStatus(bool shown) { saveStatus_ = shown; }
    int16_t PatchFormat() const { return grid_.Model(); }
    uint8_t SysData(int i) const;
    void SysData(int i, uint8_t b);
    SysInfoValue SysInfo(int i) const;
    void SysInfo(int i, const SysInfoValue& d);
    // Whether position i applies to the current patch; false without one.
    bool IsVisible(int i) const;
    // Selects patch i without drawing or sending; out of range does nothing.
    void PatchNumber(int32_t i);
    int32_t PatchNumber() const;
    PatchPtr OnePatch(int i) const;
    const std::string& FileName() const { return file_.name; }
    // The file on disk the set was read from or saved to; empty when it has none (a
    // name that came with a download or an archive entry is no file of its own).
    std::string DiskFile() const { return file_.fromOutside ? std::string() : file_.name; }

    // Saves the set (every step is the save's own); what its file holds after. A set
    // converted since it was read or last written asks for the name; a set written under
    // a name is that file's from then on. A file written with fewer patches than the set
    // holds (only the current one, or some left out) leaves the set changed, and
    // NotInFile says how many of its patches the file lacks.
    SaveResult SaveFile(bool saveAs, const SaveEnvironment& env);
    // Another window wrote the set's file: the set is of no file from now on, unsaved.
    void LetGoOfFile();
    // How many patches the file of the last save holds.
    int SavedCount() const { return savedCount_; }
    // How many patches of the set its file lacks since a save that wrote only some of
    // them; 0 once a save wrote them all, and for a set no save of this window wrote.
    int NotInFile() const;

    // Converts every patch to model fmt (SetConversion.h); nothing for an empty set, the
    // set's own model or an unknown one. The selected patch stays selected while it is
    // in the set.
    std::optional<ConversionReport> ConvertTo(int16_t fmt);

    // The selection.
    int CurrentPatch() const { return currentPatch_; }
    int SelRow() const { return selRow_; }
    int SelCol() const { return selCol_; }
    const cPatch* Current() const;
    void ClearSelection();
    // Selects the patch shown in a cell; false for an empty cell.
    bool SelectCell(int row, int col);
    // Enter: the next patch in the set's order that a cell shows, wrapping; false with
    // fewer than two, or when no other is shown.
    bool SelectNext();
    // A left click on an empty user cell: the factory patch of that slot joins the set.
    bool FactoryCopy(int row, int col);

    // The cells' records, as a drag moves them. The record of the patch a cell shows.
    std::optional<PatchClip> ClipOf(int row, int col) const;
    // The cell takes a record: the patch it shows takes its bytes, or where it shows
    // none a new patch on its slot does (the temporary row's is bank 128); converted to
    // the set's model, its cell marked, the set's converted state and caption as they
    // were. False for a cell outside the map.
    bool TakeClip(int row, int col, const ClipContent& clip);
    // The patch an occupied cell shows leaves the set, its cell marked. The selection
    // stays on the patch it was on; true when that patch was the one that left, and
    // nothing is selected then.
    bool TakeOut(int row, int col);

    // The grid.
    const GridLayout& Layout() const { return grid_.Layout(); }
    int BankRow(int bank) const { return grid_.Row(bank); }
    // The index shown in a cell, 0 none; cells outside the map are empty.
    int SlotIndex(int row, int col) const { return grid_.Index(row, col); }
    bool SlotModified(int row, int col) const { return grid_.Marked(row, col); }
    std::string CellText(int row, int col) const { return grid_.Text(patches_, row, col); }
    void BuildSlotMap() { grid_.Build(patches_); }
    // Patches a saved file cannot hold: no slot of the model, or a later patch on the
    // same slot.
    std::vector<int> Unplaceable() const { return grid_.Unplaceable(patches_); }

    // Activation: the value sign of the current patch (+1 without one) and whether the
    // current patch is to be sent again.
    bool Activate();
    void Deactivate() { wasDeactivated_ = true; }
    // The editor or a plug-in returned: whether the current patch is shown again.
    bool PlugInExiting();

    int Count() const { return int(patches_.size()); }
    const std::vector<PatchPtr>& Patches() const { return patches_; }
    bool IsConverted() const { return isConverted_; }
    bool IsUntitled() const { return isUntitled_; }
    int16_t OriginalFormat() const { return originalFormat_; }

  private:
    void MarkCell(int row, int col);
    // Selects patch k, on its own cell.
    void Select(int k);

    std::vector<PatchPtr> patches_;
    SysDataImage sysData_ = EmptySysData();
    rw::SysInfo sysInfo_;
    SetFile file_; // the file the set was read from or last saved to, as it stood then
    int savedCount_ = 0;
    bool partlySaved_ = false; // the last save wrote only some of the patches
    bool isUntitled_ = false;
    bool wasDeactivated_ = false;
    bool selectionChanged_ = false;
    bool isConverted_ = false;
    bool convertedSinceWritten_ = false; // the next save asks for the name
    int16_t originalFormat_ = 0;
    bool saveStatus_ = false;
    SetGrid grid_; // of the set's model
    int currentPatch_ = 0;
    int selRow_ = -1;
    int selCol_ = -1;
    std::vector<PatchPtr> overflow_; // of a file of several models, until taken
    bool isOverflow_ = false;        // made for patches another set had no cell for
};

} // namespace rw
