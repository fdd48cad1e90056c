#include "librarian/PatchSet.h"

#include <algorithm>

#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "patchdata/LayoutRules.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/PresetNames.h"
#include "patchdata/SyxReader.h"

namespace rw {

namespace {

std::string ModelName(int model) {
    return "GT-" + std::to_string(model);
}

} // namespace

PatchSet::PatchSet() = default;

SyxReadReport PatchSet::Load(const std::string& fileName, const std::vector<uint8_t>* bytes,
                             const LoadOptions& options) {
    fileName_ = fileName;
    nameFromOutside_ = options.alreadyInMemory && !fileName.empty();
    diskStamp_ = options.alreadyInMemory ? FileStamp{} : options.stamp;
    SyxReadReport report;
    if (bytes && !bytes->empty()) report = ParseSysExBuffer(*bytes, patches_, sysData_, sysInfo_);
    if (!options.alreadyInMemory && report.LeftSomethingOut()) notReadWhole_ = fileName;
    if (!patches_.empty()) {
        saveStatus_ = options.alreadyInMemory;
        patchFormat_ = patches_.front()->PatchFormat();
    } else {
        saveStatus_ = false;
        patchFormat_ = options.newFileModel;
    }
    if (options.setCreator) {
        sysInfo_.dates[InfoCreatedOn] = options.now;
        sysInfo_.texts[InfoCreatedBy] = options.userName;
    }
    layout_ = LayoutFor(patchFormat_);
    BuildSlotMap();
    // Of a file of several models, the patches the grid has no cell for leave the set in
    // their own models, for sets of their own, rather than hide where no save keeps
    // them; the set then holds less than its file, which stays whole beside the first
    // save over it. What the box tells of copies is then what the grid hides: nothing.
    const auto otherModel = [&](const PatchPtr& p) { return p->PatchFormat() != patchFormat_; };
    if (std::any_of(patches_.begin(), patches_.end(), otherModel)) {
        const std::vector<int> homeless = Unplaceable();
        for (auto k = homeless.rbegin(); k != homeless.rend(); ++k) {
            overflow_.insert(overflow_.begin(), patches_[std::size_t(*k - 1)]);
            patches_.erase(patches_.begin() + (*k - 1));
        }
        report.replacedCopies = 0;
        if (!overflow_.empty()) {
            saveStatus_ = true;
            if (!options.alreadyInMemory) notReadWhole_ = fileName;
        }
        BuildSlotMap();
    }
    for (const PatchPtr& p : patches_)
        if (const Converter convert = ConverterFor(p->PatchFormat(), patchFormat_)) {
            convert(*p);
            isConverted_ = convertedSinceWritten_ = true;
        }
    originalFormat_ = patchFormat_;
    ClearSelection();
    return report;
}

void PatchSet::MakeOverflow(OverflowGroup group, int16_t from, const SysDataImage& sysData,
                            const LoadOptions& options) {
    patches_ = std::move(group.patches);
    patchFormat_ = group.model;
    originalFormat_ = from != 0 ? from : group.model;
    isConverted_ = from != 0;
    isOverflow_ = true;
    sysData_ = sysData;
    if (options.setCreator) {
        sysInfo_.dates[InfoCreatedOn] = options.now;
        sysInfo_.texts[InfoCreatedBy] = options.userName;
    }
    layout_ = LayoutFor(patchFormat_);
    BuildSlotMap();
    // No file holds these patches yet.
    for (const PatchPtr& p : patches_) MarkCell(BankRow(p->Bank()), p->Num());
    saveStatus_ = true;
}

std::string PatchSet::Caption(const std::string& myKey, const std::string& title) {
    const int n = Count();
    const std::string kind = n == 1 ? "Patch" : "Patch Set";
    if (fileName_.empty()) isUntitled_ = true;
    if (n == 0)
        return fileName_.empty() ? "New " + ModelName(patchFormat_) + " - " + myKey
                                 : "New - " + title;
    if (!fileName_.empty()) return kind + " - " + title;
    // Several such windows can open at once: each is told apart by its key.
    if (isOverflow_)
        return kind + " - " +
               (isConverted_ ? "converted from " + ModelName(originalFormat_)
                             : "from " + ModelName(patchFormat_)) +
               " - " + myKey;
    if (isConverted_) return kind + " - converted from " + ModelName(originalFormat_);
    return kind + " - from " + ModelName(patchFormat_);
}

const cPatch* PatchSet::Current() const {
    if (currentPatch_ < 1 || currentPatch_ > Count()) return nullptr;
    return patches_[std::size_t(currentPatch_ - 1)].get();
}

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
    if (Data(i, j) == b) MarkCurrentCell();
}

void PatchSet::MarkCurrentCell() {
    MarkCell(selRow_, selCol_);
}

void PatchSet::MarkCell(int row, int col) {
    if (InSlotMap(row, col)) slotModified_[std::size_t(row)][std::size_t(col)] = true;
    saveStatus_ = true;
}

uint8_t PatchSet::SysData(int i) const {
    return i >= 1 && i <= SysDataLast ? sysData_[std::size_t(i)] : uint8_t(255);
}

void PatchSet::SysData(int i, uint8_t b) {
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
    if (i != currentPatch_) selectionChanged_ = true;
    currentPatch_ = i;
    const cPatch& p = *patches_[std::size_t(i - 1)];
    selRow_ = BankRow(p.Bank());
    selCol_ = p.Num();
}

int32_t PatchSet::PatchNumber() const {
    return Count() * 256 + currentPatch_;
}

PatchPtr PatchSet::OnePatch(int i) const {
    if (i < 1 || i > Count()) return nullptr;
    return patches_[std::size_t(i - 1)];
}

SaveResult PatchSet::SaveFile(bool saveAs, const SaveEnvironment& env) {
    if (patches_.empty()) return SaveResult::Nothing;
    SetFile file{fileName_, nameFromOutside_, diskStamp_, notReadWhole_};
    const std::vector<int> left = Unplaceable();
    const SetSaved saved =
        SaveSyxFile(file, patches_, left, sysData_, sysInfo_, currentPatch_,
                    saveAs || convertedSinceWritten_, isUntitled_, patchFormat_, env);
    notReadWhole_ = file.notReadWhole;
    if (saved.result == SaveResult::Nothing) return saved.result;
    convertedSinceWritten_ = false;
    fileName_ = file.name;
    nameFromOutside_ = file.fromOutside;
    diskStamp_ = file.stamp;
    isUntitled_ = false; // the creation is stamped once, by the first save
    savedCount_ = saved.written;
    partlySaved_ = saved.result == SaveResult::Partial;
    if (partlySaved_) {
        // The set stays changed, so that closing the window still asks, and every cell
        // whose patch the file lacks shows it (a patch left out has no cell).
        saveStatus_ = true;
        if (saved.written < Count() - int(left.size()))
            for (int k = 1; k <= Count(); ++k) {
                const cPatch& p = *patches_[std::size_t(k - 1)];
                if (k != currentPatch_ && HasSlot(p)) MarkCell(BankRow(p.Bank()), p.Num());
            }
        return saved.result;
    }
    saveStatus_ = false;
    for (auto& row : slotModified_) row.fill(false);
    return saved.result;
}

void PatchSet::LetGoOfFile() {
    fileName_.clear();
    nameFromOutside_ = partlySaved_ = false;
    diskStamp_ = {};
    notReadWhole_.clear();
    saveStatus_ = true;
}

int PatchSet::NotInFile() const {
    return partlySaved_ ? std::max(0, Count() - savedCount_) : 0;
}

std::optional<ConversionReport> PatchSet::ConvertTo(int16_t fmt) {
    if (patches_.empty() || fmt == patchFormat_ || !IsKnownModel(fmt)) return std::nullopt;
    const PatchPtr current = OnePatch(currentPatch_);
    std::vector<std::string> numbers;
    for (const PatchPtr& p : patches_) numbers.push_back(p->Number());
    ConversionReport report;
    report.convertedFrom = patchFormat_;
    patchFormat_ = fmt;
    layout_ = LayoutFor(fmt);
    for (int k = 1; k <= Count(); ++k) {
        cPatch& p = *patches_[std::size_t(k - 1)];
        if (const Converter convert = ConverterFor(p.PatchFormat(), fmt)) convert(p);
        if (p.ErrorFlags() != 0) report.problems.push_back(k);
    }
    BuildSlotMap();
    Place(numbers, report);
    report.overflowSets = PackFromFirstSlot(report.overflow, fmt);
    for (std::size_t k = 0; k < report.overflow.size(); ++k)
        report.overflowNames[k].to = report.overflow[k]->Number();
    for (int k = 1; k <= Count(); ++k) {
        const cPatch& p = *patches_[std::size_t(k - 1)];
        slotModified_[std::size_t(BankRow(p.Bank()))][std::size_t(p.Num())] = true;
    }
    saveStatus_ = true;
    isConverted_ = convertedSinceWritten_ = true;
    ClearSelection();
    const auto still = std::find(patches_.begin(), patches_.end(), current);
    if (current && still != patches_.end()) PatchNumber(int32_t(still - patches_.begin()) + 1);
    return report;
}

// Patches without a cell of their own (numbers holds the number each had) go to the
// free user cells in slot order, taken in set order; those left over leave the set.
void PatchSet::Place(const std::vector<std::string>& numbers, ConversionReport& report) {
    const std::vector<int> homeless = Unplaceable();
    std::vector<std::pair<int, int>> free;
    for (int row = 0; row < layout_.tempRow; ++row)
        for (int col = 0; col <= layout_.lastCol; ++col)
            if (SlotIndex(row, col) == 0) free.emplace_back(row, col);
    std::vector<PatchPtr> kept;
    std::size_t next = 0;
    for (int k = 1; k <= Count(); ++k) {
        const PatchPtr& p = patches_[std::size_t(k - 1)];
        const bool moves = std::find(homeless.begin(), homeless.end(), k) != homeless.end();
        if (!moves) {
            kept.push_back(p);
            continue;
        }
        const std::string& from = numbers[std::size_t(k - 1)];
        if (next == free.size()) {
            report.overflow.push_back(p);
            report.overflowNames.push_back({from, p->Name(), "", ""});
            continue;
        }
        const auto [row, col] = free[next++];
        p->Bank(int16_t(row));
        p->Num(int16_t(col));
        report.moved.push_back({from, p->Name(), p->Number(), ""});
        kept.push_back(p);
    }
    // The problem patches' indexes follow those that stay.
    std::vector<int> problems;
    for (int k : report.problems) {
        const auto at = std::find(kept.begin(), kept.end(), patches_[std::size_t(k - 1)]);
        if (at != kept.end()) problems.push_back(int(at - kept.begin()) + 1);
    }
    report.problems = std::move(problems);
    patches_ = std::move(kept);
    BuildSlotMap();
}

std::vector<uint8_t> PatchSet::ReportText(const ConversionReport& report) const {
    if (report.Clean()) return {};
    std::vector<uint8_t> text{0};
    const std::string rule(20, '-');
    for (int k : report.problems) {
        const cPatch& p = *patches_[std::size_t(k - 1)];
        AppendReportLine(text, "Patch " + p.Number());
        AppendReportLine(text, "");
        AppendReportLine(text, ConversionErrorText(p.ErrorFlags()));
        AppendReportLine(text, rule);
    }
    if (!report.moved.empty()) {
        AppendReportLine(text, "These patches have no place of their own in a " +
                                   ModelName(patchFormat_) + " set and were moved to free places:");
        AppendReportLine(text, "");
        for (const auto& m : report.moved)
            AppendReportLine(text, "Patch " + m.from + ": " + m.name + " is now " + m.to);
        AppendReportLine(text, rule);
    }
    if (!report.overflow.empty()) {
        AppendReportLine(text,
                         "No free place was left in this " + ModelName(patchFormat_) +
                             " set for these patches: they are in a new window of their own:");
        AppendReportLine(text, "");
        for (const auto& m : report.overflowNames)
            AppendReportLine(text, "Patch " + m.from + ": " + m.name + " is now " + m.to + " in " +
                                       m.window);
        AppendReportLine(text, rule);
    }
    text.pop_back(); // the byte the report lines keep beyond the text
    return text;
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
        k = k % Count() + 1;
        if (k == currentPatch_) return false;
        if (!Shown(k)) continue;
        currentPatch_ = k;
        const cPatch& p = *patches_[std::size_t(k - 1)];
        selRow_ = BankRow(p.Bank());
        selCol_ = p.Num();
        return true;
    }
    return false;
}

bool PatchSet::FactoryCopy(int row, int col) {
    if (row < 0 || row >= layout_.tempRow || col < 0 || col > layout_.lastCol ||
        SlotIndex(row, col) != 0)
        return false;
    int16_t b = int16_t(row), n = int16_t(col);
    if (!MapUserSlot(patchFormat_, b, n)) return false;
    auto patch = std::make_shared<cPatch>();
    // The factory patch fills the model's documented layout; the rest stays zero.
    const int m = LastPosition(patchFormat_) + 1;
    for (int i = 0; i < m; ++i) {
        const auto byte = ModelData().PresetByte(patchFormat_, b, n, i);
        if (!byte) return false;
        patch->Data(i, *byte);
    }
    patch->Bank(int16_t(row));
    patch->Num(int16_t(col));
    patch->PatchFormat(patchFormat_);
    patch->OriginalPatchFormat(patchFormat_);
    patches_.push_back(patch);
    slotIndex_[std::size_t(row)][std::size_t(col)] = Count();
    slotModified_[std::size_t(row)][std::size_t(col)] = true;
    saveStatus_ = true;
    return true;
}

bool PatchSet::StartDrag(int row, int col) {
    if (SlotIndex(row, col) == 0) return false;
    dragSource_ = row * SlotCols + col;
    return true;
}

std::optional<PatchClip> PatchSet::SourceClip() const {
    if (dragSource_ < 0) return std::nullopt;
    const int k = SlotIndex(dragSource_ / SlotCols, dragSource_ % SlotCols);
    if (k == 0) return std::nullopt;
    return BuildPatchClip(patches_[std::size_t(k - 1)]->Patch(), patchFormat_);
}

void PatchSet::TakeClip(cPatch& p, const ClipContent& clip) {
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, clip.data[std::size_t(i)]);
    p.OriginalPatchFormat(clip.model);
    p.PatchFormat(clip.model);
    // The set's own converted state and caption stay as they are.
    if (const Converter convert = ConverterFor(clip.model, patchFormat_)) convert(p);
}

int PatchSet::Drop(std::optional<std::pair<int, int>> cell, int shift,
                   const std::function<std::vector<uint8_t>()>& payload, PatchClip& swap) {
    if (shift == 0) {
        dragSource_ = -1;
        return EffectNone;
    }
    if (!cell) return EffectNone;
    const auto [row, col] = *cell;
    if (row * SlotCols + col == dragSource_) {
        dragSource_ = -1;
        return EffectNone;
    }
    int t = SlotIndex(row, col);
    if (!payload) return EffectNone;
    const DropOperation op = OperationFor(shift, t != 0);
    if (op == DropOperation::Swap)
        swap = BuildPatchClip(patches_[std::size_t(t - 1)]->Patch(), patchFormat_);
    else
        swap[0] = 0;
    const std::vector<uint8_t> bytes = payload();
    const auto clip = ReadPatchClip(bytes);
    if (!clip) return EffectNone;
    if (t == 0) {
        if (!InSlotMap(row, col)) return EffectNone;
        auto patch = std::make_shared<cPatch>();
        patch->Bank(row == layout_.tempRow ? TempBank : int16_t(row));
        patch->Num(int16_t(col));
        patches_.push_back(patch);
        t = Count();
        slotIndex_[std::size_t(row)][std::size_t(col)] = t;
    }
    TakeClip(*patches_[std::size_t(t - 1)], *clip);
    MarkCell(row, col);
    // A move within the set: the source's completion hands the selection on to here.
    if (dragSource_ >= 0 && op == DropOperation::Move) movedTo_ = {row, col};
    return EffectOf(op);
}

PatchSet::CompletionResult PatchSet::CompleteDrag(int effect, const PatchClip& swap) {
    if (dragSource_ < 0) return {};
    const int row = dragSource_ / SlotCols, col = dragSource_ % SlotCols;
    dragSource_ = -1;
    const auto movedTo = std::exchange(movedTo_, std::nullopt);
    const int k = SlotIndex(row, col);
    switch (effect & 3) {
    case EffectMove: {
        if (k < 1) return {Completion::ShowCurrent};
        const PatchPtr removed = patches_[std::size_t(k - 1)];
        const PatchPtr selected =
            currentPatch_ ? patches_[std::size_t(currentPatch_ - 1)] : nullptr;
        slotIndex_[std::size_t(row)][std::size_t(col)] = 0;
        patches_.erase(patches_.begin() + (k - 1));
        MarkCell(row, col);
        BuildSlotMap();
        // The selection stays on the patch it was on, wherever that now is in the set;
        // it goes only with a patch that left the set.
        if (selected == removed) {
            ClearSelection();
            if (movedTo) SelectCell(movedTo->first, movedTo->second);
        } else if (selected) {
            currentPatch_ =
                int(std::find(patches_.begin(), patches_.end(), selected) - patches_.begin()) + 1;
        }
        return {Completion::ShowCell, row, col, false};
    }
    case EffectSwap: {
        if (swap[0] == 0 || k < 1) return {};
        const auto clip = ReadPatchClip(swap);
        if (!clip) return {};
        TakeClip(*patches_[std::size_t(k - 1)], *clip);
        MarkCell(row, col);
        return {Completion::ShowCell, row, col};
    }
    default:
        return {};
    }
}

bool PatchSet::InSlotMap(int row, int col) const {
    return row >= 0 && row < SlotRows && col >= 0 && col < SlotCols;
}

int PatchSet::SlotIndex(int row, int col) const {
    return InSlotMap(row, col) ? slotIndex_[std::size_t(row)][std::size_t(col)] : 0;
}

bool PatchSet::SlotModified(int row, int col) const {
    return InSlotMap(row, col) && slotModified_[std::size_t(row)][std::size_t(col)];
}

std::string PatchSet::CellText(int row, int col) const {
    if (const int index = SlotIndex(row, col)) return patches_[std::size_t(index - 1)]->Name();
    if (row == layout_.tempRow) return "";
    return PresetName(int16_t(row), int16_t(col), patchFormat_);
}

bool PatchSet::HasSlot(const cPatch& p) const {
    if (p.Bank() == TempBank) return p.Num() == 0;
    return p.Bank() >= 0 && p.Bank() < UserBanks(patchFormat_) && p.Num() >= 0 &&
           p.Num() < PatchesPerBank(patchFormat_);
}

// Only patches on a slot of the model have a cell: a cell shows what a save stores.
void PatchSet::BuildSlotMap() {
    for (auto& row : slotIndex_) row.fill(0);
    for (int k = 1; k <= Count(); ++k) {
        const cPatch& p = *patches_[std::size_t(k - 1)];
        if (HasSlot(p)) slotIndex_[std::size_t(BankRow(p.Bank()))][std::size_t(p.Num())] = k;
    }
}

bool PatchSet::Shown(int k) const {
    const cPatch& p = *patches_[std::size_t(k - 1)];
    return HasSlot(p) && SlotIndex(BankRow(p.Bank()), p.Num()) == k;
}

std::vector<int> PatchSet::Unplaceable() const {
    std::vector<int> out;
    for (int k = 1; k <= Count(); ++k)
        if (!Shown(k)) out.push_back(k);
    return out;
}

bool PatchSet::Activate() {
    const bool resend = Current() && wasDeactivated_;
    wasDeactivated_ = false;
    return resend;
}

bool PatchSet::PlugInExiting() {
    const bool show = saveStatus_ || selectionChanged_;
    selectionChanged_ = false;
    return show;
}

} // namespace rw
