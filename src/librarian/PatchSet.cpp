/*
 * Keeps a set's patch list, its selection and the grid that maps cells to patches in step. Load or
 * MakeOverflow fills the list; the selection, editing, conversion and cell methods then work on it
 * through 1-based indices, where 0 means none, so access to the list subtracts one. Whatever
 * shifts positions in the list must have the slot map rebuilt, since the grid holds indices and
 * not patches. Changes raise saveStatus_, which a complete save lowers again.
 */
#include "librarian/PatchSet.h"

#include <algorithm>

#include "conversion/Conversions.h"
#include "patchdata/LayoutRules.h"
#include "patchdata/Models.h"
#include "patchdata/PresetNames.h"

namespace rw {

PatchSet::PatchSet() = default;

// The order matters: parse, fix the model, build the grid, move out what has no cell, and only
// then convert, so that the patches moved out keep their own models.
SyxReadReport PatchSet::Load(const std::string& fileName, const std::vector<uint8_t>* bytes,
                             const LoadOptions& options) {
    file_.name = fileName;
    file_.fromOutside = options.alreadyInMemory && !fileName.empty();
    file_.stamp = options.alreadyInMemory ? FileStamp{} : options.stamp;
    SyxReadReport report;
    if (bytes && !bytes->empty()) report = ParseSysExBuffer(*bytes, patches_, sysData_, sysInfo_);
    if (!options.alreadyInMemory && report.LeftSomethingOut()) file_.notReadWhole = fileName;
    saveStatus_ = !patches_.empty() && options.alreadyInMemory;
    // The first patch decides the model of the whole set; the option counts only when no patch was
    // read.
    const int16_t model = patches_.empty() ? options.newFileModel : patches_.front()->PatchFormat();
    if (options.setCreator) {
        sysInfo_.dates[InfoCreatedOn] = options.now;
        sysInfo_.texts[InfoCreatedBy] = options.userName;
    }
    grid_ = SetGrid(model);
    BuildSlotMap();
    // Of a file of several models, the patches the grid has no cell for leave the set in
    // their own models, for sets of their own, rather than hide where no save keeps
    // them; the set then holds less than its file, which stays whole beside the first
    // save over it. What the box tells of copies is then what the grid hides: nothing.
    const auto otherModel = [&](const PatchPtr& p) { return p->PatchFormat() != model; };
    // With a single model this step is skipped, and patches without a cell stay in the list.
    // Otherwise those of the set's own model leave too.
    if (std::any_of(patches_.begin(), patches_.end(), otherModel)) {
        const std::vector<int> homeless = Unplaceable();
        // Going backwards keeps the remaining indices valid, and inserting at the front restores
        // the order: for 2 and 5, patch 5 goes first, then 2, and overflow_ ends as 2, 5.
        for (auto k = homeless.rbegin(); k != homeless.rend(); ++k) {
            overflow_.insert(overflow_.begin(), patches_[std::size_t(*k - 1)]);
            patches_.erase(patches_.begin() + (*k - 1));
        }
        report.replacedCopies = 0;
        if (!overflow_.empty()) {
            saveStatus_ = true;
            if (!options.alreadyInMemory) file_.notReadWhole = fileName;
        }
        // The erasures have shifted the indices the map holds.
        BuildSlotMap();
    }
    for (const PatchPtr& p : patches_)
        if (const Converter convert = ConverterFor(p->PatchFormat(), model)) {
            // A null converter means there is nothing to convert. One converted patch is enough to
            // make the next save ask for a name.
            convert(*p);
            isConverted_ = convertedSinceWritten_ = true;
        }
    originalFormat_ = model;
    ClearSelection();
    return report;
}

// A non-zero from becomes the original model and marks the set as converted; the patches
// themselves arrive already in group.model and are not converted here.
void PatchSet::MakeOverflow(OverflowGroup group, int16_t from, const SysDataImage& sysData,
                            const LoadOptions& options) {
    patches_ = std::move(group.patches);
    originalFormat_ = from != 0 ? from : group.model;
    isConverted_ = from != 0;
    isOverflow_ = true;
    sysData_ = sysData;
    if (options.setCreator) {
        sysInfo_.dates[InfoCreatedOn] = options.now;
        sysInfo_.texts[InfoCreatedBy] = options.userName;
    }
    // The grid must have its model and map before the cells are marked below, because BankRow asks
    // the grid for the row.
    grid_ = SetGrid(group.model);
    BuildSlotMap();
    // No file holds these patches yet.
    for (const PatchPtr& p : patches_) MarkCell(BankRow(p->Bank()), p->Num());
    saveStatus_ = true;
}

std::string PatchSet::Caption(const std::string& myKey, const std::string& title) {
    const int n = Count();
    const std::string kind = n == 1 ? "Patch" : "Patch Set";
    // This flag outlives the call: SaveFile passes it on, and a save that writes something clears
    // it.
    if (file_.name.empty()) isUntitled_ = true;
    if (n == 0)
        return file_.name.empty() ? "New " + ModelName(PatchFormat()) + " - " + myKey
                                  : "New - " + title;
    // A file name takes precedence over the conversion: a converted set that has a file still
    // shows the file's title.
    if (!file_.name.empty()) return kind + " - " + title;
    // Several such windows can open at once: each is told apart by its key.
    if (isOverflow_)
        return kind + " - " +
               (isConverted_ ? "converted from " + ModelName(originalFormat_)
                             : "from " + ModelName(PatchFormat())) +
               " - " + myKey;
    if (isConverted_) return kind + " - converted from " + ModelName(originalFormat_);
    return kind + " - from " + ModelName(PatchFormat());
}

const cPatch* PatchSet::Current() const {
    if (currentPatch_ < 1 || currentPatch_ > Count()) return nullptr;
    return patches_[std::size_t(currentPatch_ - 1)].get();
}

// 255 is also the answer for no current patch or a flat position out of range, so it alone does
// not prove that such a byte is stored.
uint8_t PatchSet::Data(int i, int j) const {
    const cPatch* p = Current();
    if (!p) return 255;
    if (j != -1) return p->IData(i, j);
    return i >= 0 && i < PatchDataSize ? p->Data(i) : uint8_t(255);
}

void PatchSet::Data(int i, int j, uint8_t b) {
    const cPatch* current = Current();
    if (!current || Data(i, j) == b) return;
    cPatch& p = *patches_[std::size_t(currentPatch_ - 1)];
    if (j == -1)
        p.Data(i, b);
    else
        p.IData(i, j, b);
    // Reading the byte back marks the cell only if the patch took the value. At a flat position
    // outside the data, writing 5 still reads 255, so nothing is marked.
    if (Data(i, j) == b) MarkCell(selRow_, selCol_);
}

void PatchSet::MarkCell(int row, int col) {
    grid_.Mark(row, col);
    saveStatus_ = true;
}

uint8_t PatchSet::SysData(int i) const {
    return i >= 1 && i <= SysDataLast ? sysData_[std::size_t(i)] : uint8_t(255);
}

void PatchSet::SysData(int i, uint8_t b) {
    // Position 0 is refused here and reads as 255. Writing an equal value leaves the set
    // unchanged.
    if (i < 1 || i > SysDataLast || sysData_[std::size_t(i)] == b) return;
    sysData_[std::size_t(i)] = b;
    saveStatus_ = true;
}

SysInfoValue PatchSet::SysInfo(int i) const {
    if (i < 0 || i > InfoOther) return std::string();
    if (IsDateRecord(i)) return sysInfo_.dates[std::size_t(i)];
    return sysInfo_.texts[std::size_t(i)];
}

void PatchSet::SysInfo(int i, const SysInfoValue& d) {
    // The variant comparison covers both kind and value, so storing what is already there does not
    // make the set unsaved.
    if (i < 0 || i > InfoOther || SysInfo(i) == d) return;
    // A value of the other kind has no place in the record.
    if (IsDateRecord(i) != std::holds_alternative<InfoDate>(d)) return;
    if (IsDateRecord(i))
        sysInfo_.dates[std::size_t(i)] = std::get<InfoDate>(d);
    else
        sysInfo_.texts[std::size_t(i)] = std::get<std::string>(d);
    saveStatus_ = true;
}

bool PatchSet::IsVisible(int i) const {
    const cPatch* p = Current();
    if (!p) return false;
    const cPatch::Bytes bytes = p->Patch();
    return ParamInUse(bytes, i, p->PatchFormat());
}

void PatchSet::PatchNumber(int32_t i) {
    if (i < 1 || i > Count()) return;
    // Only this route raises selectionChanged_; SelectCell and SelectNext do not. PlugInExiting
    // reads and clears it.
    if (i != currentPatch_) selectionChanged_ = true;
    Select(i);
}

// There is no range check here: callers pass 1 to Count().
void PatchSet::Select(int k) {
    currentPatch_ = k;
    const cPatch& p = *patches_[std::size_t(k - 1)];
    selRow_ = BankRow(p.Bank());
    selCol_ = p.Num();
}

int32_t PatchSet::PatchNumber() const {
    // Count and selection are packed into one number: 3 patches with the second selected give 3 *
    // 256 + 2 = 770.
    return Count() * 256 + currentPatch_;
}

PatchPtr PatchSet::OnePatch(int i) const {
    if (i < 1 || i > Count()) return nullptr;
    return patches_[std::size_t(i - 1)];
}

SaveResult PatchSet::SaveFile(bool saveAs, const SaveEnvironment& env) {
    if (patches_.empty()) return SaveResult::Nothing;
    // Taken before the save, so that the count is at hand below when a partial result is judged.
    const std::vector<int> left = Unplaceable();
    const SetSaved saved = SaveSyxFile({.file = file_,
                                        .patches = patches_,
                                        .unplaceable = left,
                                        .sysData = sysData_,
                                        .sysInfo = sysInfo_,
                                        .currentIndex = currentPatch_,
                                        .saveAs = saveAs || convertedSinceWritten_,
                                        .untitled = isUntitled_,
                                        .unit = PatchFormat()},
                                       env);
    // File and information are taken over even when nothing was written; the marks and the other
    // flags then stay as they were.
    file_ = saved.file;
    sysInfo_ = saved.sysInfo;
    if (saved.result == SaveResult::Nothing) return saved.result;
    convertedSinceWritten_ = false;
    isUntitled_ = false; // the creation is stamped once, by the first save
    savedCount_ = saved.written;
    partlySaved_ = saved.result == SaveResult::Partial;
    if (partlySaved_) {
        // The set stays changed, so that closing the window still asks, and every cell
        // whose patch the file lacks shows it (a patch left out has no cell).
        saveStatus_ = true;
        // With 10 patches, 2 of them without a cell, 8 written means that every patch with a cell
        // is in the file and no mark is added. With 1 written, the other cells are marked and the
        // current patch is passed over.
        if (saved.written < Count() - int(left.size()))
            for (int k = 1; k <= Count(); ++k) {
                const cPatch& p = *patches_[std::size_t(k - 1)];
                if (k != currentPatch_ && grid_.HasSlot(p)) MarkCell(BankRow(p.Bank()), p.Num());
            }
        return saved.result;
    }
    saveStatus_ = false;
    grid_.ClearMarks();
    return saved.result;
}

void PatchSet::LetGoOfFile() {
    file_ = {};
    // With this cleared NotInFile gives 0, since there is no file left to compare with.
    partlySaved_ = false;
    saveStatus_ = true;
}

int PatchSet::NotInFile() const {
    // After 1 of 10 patches was saved this is 9. The lower bound covers patches taken out since,
    // which can bring the count below savedCount_.
    return partlySaved_ ? std::max(0, Count() - savedCount_) : 0;
}

std::optional<ConversionReport> PatchSet::ConvertTo(int16_t fmt) {
    if (patches_.empty() || fmt == PatchFormat() || !IsKnownModel(fmt)) return std::nullopt;
    // The patch is held by pointer, because its index may no longer be right after the conversion.
    const PatchPtr current = OnePatch(currentPatch_);
    ConversionReport report = ConvertSet(patches_, grid_, fmt);
    saveStatus_ = true;
    isConverted_ = convertedSinceWritten_ = true;
    ClearSelection();
    const auto still = std::find(patches_.begin(), patches_.end(), current);
    // The selection was just cleared, so this call also raises selectionChanged_, and the next
    // PlugInExiting asks for the patch to be shown.
    if (current && still != patches_.end()) PatchNumber(int32_t(still - patches_.begin()) + 1);
    return report;
}

void PatchSet::ClearSelection() {
    currentPatch_ = 0;
    selRow_ = selCol_ = -1;
}

bool PatchSet::SelectCell(int row, int col) {
    const int index = SlotIndex(row, col);
    if (index == 0) return false;
    currentPatch_ = index;
    selRow_ = row;
    selCol_ = col;
    return true;
}

bool PatchSet::SelectNext() {
    if (Count() < 2) return false;
    // A patch no cell shows (an earlier copy of a slot) is passed over: Enter selects
    // and sends only what the grid shows.
    int k = currentPatch_;
    for (int step = 0; step < Count(); ++step) {
        // Steps through 1 to Count(): of 3 patches, 3 is followed by 1, and no selection (0) by 1.
        // In that last case k never equals currentPatch_, so the loop bound ends the search.
        k = k % Count() + 1;
        if (k == currentPatch_) return false;
        if (!grid_.Shows(patches_, k)) continue;
        Select(k);
        return true;
    }
    return false;
}

bool PatchSet::FactoryCopy(int row, int col) {
    // Only rows before the temporary one qualify, while lastCol itself is a valid column.
    if (row < 0 || row >= Layout().tempRow || col < 0 || col > Layout().lastCol ||
        SlotIndex(row, col) != 0)
        return false;
    const PatchPtr patch = FactoryPatch(PatchFormat(), int16_t(row), int16_t(col));
    if (!patch) return false;
    patches_.push_back(patch);
    // After the push, Count() is the new patch's index.
    grid_.Show(row, col, Count());
    MarkCell(row, col);
    return true;
}

std::optional<PatchClip> PatchSet::ClipOf(int row, int col) const {
    const int k = SlotIndex(row, col);
    if (k == 0) return std::nullopt;
    return BuildPatchClip(patches_[std::size_t(k - 1)]->Patch(), PatchFormat());
}

bool PatchSet::TakeClip(int row, int col, const ClipContent& clip) {
    int k = SlotIndex(row, col);
    if (k == 0) {
        // Checked before anything is created, so a refused cell leaves the list unchanged.
        if (!InSlotMap(row, col)) return false;
        auto patch = std::make_shared<cPatch>();
        patch->Bank(row == Layout().tempRow ? TempBank : int16_t(row));
        patch->Num(int16_t(col));
        patches_.push_back(patch);
        k = Count();
        grid_.Show(row, col, k);
    }
    cPatch& p = *patches_[std::size_t(k - 1)];
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, clip.data[std::size_t(i)]);
    p.OriginalPatchFormat(clip.model);
    p.PatchFormat(clip.model);
    // PatchFormat() is the set's model here, while p carries the clip's, set just above so that
    // the converter finds the patch in its source model.
    if (const Converter convert = ConverterFor(clip.model, PatchFormat())) convert(p);
    MarkCell(row, col);
    return true;
}

bool PatchSet::TakeOut(int row, int col) {
    const int k = SlotIndex(row, col);
    if (k == 0) return false;
    // Holding the pointer keeps the patch alive past the erase, for the comparison below.
    const PatchPtr removed = patches_[std::size_t(k - 1)];
    const PatchPtr selected = OnePatch(currentPatch_);
    grid_.Show(row, col, 0);
    patches_.erase(patches_.begin() + (k - 1));
    MarkCell(row, col);
    BuildSlotMap();
    if (selected == removed) {
        ClearSelection();
        return true;
    }
    // Found again by pointer: with patch 5 selected and patch 3 taken out, the index becomes 4.
    // The selected row and column stay, as the patch has not changed its slot.
    if (selected)
        currentPatch_ =
            int(std::find(patches_.begin(), patches_.end(), selected) - patches_.begin()) + 1;
    return false;
}

bool PatchSet::Activate() {
    // True once per Deactivate, and only with a patch selected; the flag is cleared either way.
    const bool resend = Current() && wasDeactivated_;
    wasDeactivated_ = false;
    return resend;
}

bool PatchSet::PlugInExiting() {
    // An unsaved set gives true on each call, a changed selection only on the first.
    const bool show = saveStatus_ || selectionChanged_;
    selectionChanged_ = false;
    return show;
}

} // namespace rw
