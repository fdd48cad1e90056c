#pragma once
// The document a librarian window shows: the patches of one set, all in the window's
// model, the system data and file information that came with them, which patch is
// selected, which grid cell shows which patch, and what loading, saving and
// converting the set do. No windows here; the window draws and sends what this says.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "filewriter/FileStamp.h"
#include "librarian/DragDrop.h"
#include "librarian/GridGeometry.h"
#include "librarian/OverflowSets.h"
#include "librarian/SaveSyxFile.h"
#include "patchdata/FileInfo.h"
#include "patchdata/SysData.h"
#include "patchdata/SyxReader.h"
#include "patchdata/cPatch.h"

namespace rw {

// A file-information value: a date at 0 and 2, a text at 1, 3 and 4.
using SysInfoValue = std::variant<InfoDate, std::string>;

// What a whole-set conversion leaves to report.
struct ConversionReport {
    std::vector<int> problems; // 1-based indexes of patches whose ErrorFlags are not 0
    // A patch whose own slot has no cell in the new model's grid (or is another's),
    // moved to a free cell: its number and name as it was, its new number, and the
    // caption of the window it went to when that is another.
    struct Moved {
        std::string from, name, to, window;
    };
    std::vector<Moved> moved;
    // The patches no free cell was left for, taken out of the set (in set order) and
    // numbered afresh in sets of their own, for the window to open; their numbers and
    // names as they were, and their new numbers.
    std::vector<PatchPtr> overflow;
    std::vector<OverflowGroup> overflowSets;
    std::vector<Moved> overflowNames;
    int16_t convertedFrom = 0; // the set's model before the conversion
    bool Clean() const { return problems.empty() && moved.empty() && overflow.empty(); }
};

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
    int16_t PatchFormat() const { return patchFormat_; }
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
    const std::string& FileName() const { return fileName_; }
    // The file on disk the set was read from or saved to; empty when it has none (a
    // name that came with a download or an archive entry is no file of its own).
    std::string DiskFile() const { return nameFromOutside_ ? std::string() : fileName_; }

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

    // Converts every patch to model fmt; nothing for an empty set, the set's own model
    // or an unknown one. Every patch keeps a cell: one whose slot the new grid lacks (or
    // that another patch holds) goes to the first free cell, in set order; one no free
    // cell is left for leaves the set, for a set of its own.
    std::optional<ConversionReport> ConvertTo(int16_t fmt);
    // The report as a text document (Windows-1252, CR LF); empty for a clean report.
    std::vector<uint8_t> ReportText(const ConversionReport& report) const;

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

    // Drag and drop. A drag starts from an occupied cell; the source cell is kept as
    // row * 5 + column, -1 while no drag from here is under way.
    bool StartDrag(int row, int col);
    int DragSource() const { return dragSource_; }
    // The record of the drag source's patch, built when a target asks for it.
    std::optional<PatchClip> SourceClip() const;

    // A drop on this set's grid: cell is the cell under the pointer (none off the
    // cells), shift the modifier state at the drop, payload fetches the record (null
    // when the data offers no record). The effect to report: 0 when the drop is
    // ignored or refused, which leaves the set untouched.
    int Drop(std::optional<std::pair<int, int>> cell, int shift,
             const std::function<std::vector<uint8_t>()>& payload, PatchClip& swap);

    // The source's side once the drag ended with the target's effect. A move keeps the
    // selection unless the selected patch left the set; one moved within the set takes
    // the selection with it.
    enum class Completion { Nothing, ShowCurrent, ShowCell };
    struct CompletionResult {
        Completion what = Completion::Nothing;
        int row = -1, col = -1; // the drag source cell, for ShowCell
        bool send = true;       // the current patch goes to the unit again
    };
    CompletionResult CompleteDrag(int effect, const PatchClip& swap);

    // The grid.
    const GridLayout& Layout() const { return layout_; }
    int BankRow(int bank) const { return BankToRow(patchFormat_, bank); }
    // The index shown in a cell, 0 none; cells outside the map are empty.
    int SlotIndex(int row, int col) const;
    bool SlotModified(int row, int col) const;
    std::string CellText(int row, int col) const;
    void BuildSlotMap();
    // Patches a saved file cannot hold: no slot of the model, or a later patch on the
    // same slot.
    std::vector<int> Unplaceable() const;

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
    void Place(const std::vector<std::string>& numbers, ConversionReport& report);
    bool InSlotMap(int row, int col) const;
    bool Shown(int k) const;
    bool HasSlot(const cPatch& p) const;
    void MarkCurrentCell();
    void MarkCell(int row, int col);
    // Record k takes a record's bytes and model, converted to the set's model.
    void TakeClip(cPatch& p, const ClipContent& clip);

    std::vector<PatchPtr> patches_;
    SysDataImage sysData_ = EmptySysData();
    rw::SysInfo sysInfo_;
    std::string fileName_;
    bool nameFromOutside_ = false; // fileName_ is a name to show, not a path chosen here
    FileStamp diskStamp_;          // fileName_ as this set read or last saved it
    std::string notReadWhole_;     // the file read with something left out, until copied
    int savedCount_ = 0;
    bool partlySaved_ = false; // the last save wrote only some of the patches
    bool isUntitled_ = false;
    bool wasDeactivated_ = false;
    bool selectionChanged_ = false;
    int16_t patchFormat_ = 0;
    bool isConverted_ = false;
    bool convertedSinceWritten_ = false; // the next save asks for the name
    int16_t originalFormat_ = 0;
    bool saveStatus_ = false;
    GridLayout layout_ = LayoutFor(0);
    std::array<std::array<int, SlotCols>, SlotRows> slotIndex_{};
    std::array<std::array<bool, SlotCols>, SlotRows> slotModified_{};
    int currentPatch_ = 0;
    int selRow_ = -1;
    int selCol_ = -1;
    int dragSource_ = -1;
    std::optional<std::pair<int, int>> movedTo_; // the cell a move within the set went to
    std::vector<PatchPtr> overflow_;             // of a file of several models, until taken
    bool isOverflow_ = false;                    // made for patches another set had no cell for
};

} // namespace rw
