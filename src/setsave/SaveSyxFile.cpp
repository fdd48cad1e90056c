#include "setsave/SaveSyxFile.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>

#include "filewriter/Backups.h"
#include "patchdata/Models.h"
#include "patchdata/SyxWriter.h"
#include "setsave/OriginalCopy.h"
#include "setsave/SaveMessages.h"
#include "setsave/WriteAsking.h"

namespace rw {
namespace {

const std::string kNoPatchData = "No patch data to save";
const std::string kSeveralPatches = "File contains several patches.\nClick on Yes to save all "
                                    "patches or No to save only the current patch";
const std::string kTextOnlyGT3 = "Can only save GT-3 files as text";
const std::string kSelectForText = "Click on a patch to select it\nbefore saving it as text";

bool Selected(int currentIndex, std::size_t count) {
    return currentIndex >= 1 && static_cast<std::size_t>(currentIndex) <= count;
}

std::string TitleOf(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A name from outside is offered in the save dialog by its title only, but for the
// absolute path of the file a backup's window was opened for (downloads and archive
// entries come by their titles).
std::string OfferedName(const std::string& name) {
    return name.starts_with('/') ? name : TitleOf(name);
}

// The questions a write asks, put through the save's prompts.
WriteAsks AsksOf(SavePrompts& prompts) {
    return {[&prompts](const std::string& error) { return prompts.AskSaveFileInUse(error); },
            [&prompts](const std::string& title, bool gone, uint64_t grownTo,
                       const std::string& leadsTo) {
                return prompts.AskSaveChangedFile(title, gone, grownTo, leadsTo);
            },
            [&prompts](const std::string& error) { prompts.TellSaveFailed(error); }};
}

// The patches no file can hold are named (the first few, in a box that fits the
// screen) and left out only when the user agrees.
bool MayLeaveOut(const std::vector<PatchPtr>& patches, const std::vector<int>& left, int16_t unit,
                 SavePrompts& prompts) {
    if (left.empty()) return true;
    std::string text = "These patches have no place of their own in a GT-" + std::to_string(unit) +
                       " file and can't be saved:\n";
    constexpr std::size_t shown = 10;
    for (std::size_t k = 0; k < std::min(left.size(), shown); ++k) {
        const cPatch& p = *patches[std::size_t(left[k] - 1)];
        text += "Patch " + p.Number() + ": " + p.Name() + "\n";
    }
    if (left.size() > shown) text += "and " + std::to_string(left.size() - shown) + " more\n";
    text += "Save the other patches and leave these out?";
    return prompts.AskYesNo(text, NoHelpTopic) == PromptAnswer::Yes;
}

// The listing of the selected patch; SaveAs where the user chose another name for it.
WriteEnd SaveText(const std::string& path, const SaveRequest& request, const SaveEnvironment& env) {
    if (request.unit != FormatGT3) {
        env.prompts.Tell(kTextOnlyGT3, PromptIcon::Critical, NoHelpTopic);
        return WriteEnd::Nothing;
    }
    // A listing is of the selected patch: without one there is nothing to write, and
    // the file at the path must not be touched.
    if (!Selected(request.currentIndex, request.patches.size())) {
        env.prompts.Tell(kSelectForText, PromptIcon::Exclamation, HelpSaveFailed);
        return WriteEnd::Nothing;
    }
    FileStamp written;
    const cPatch& selected = *request.patches[std::size_t(request.currentIndex - 1)];
    return WriteAsking(path,
                       env.writePatchText(selected, request.sysData, request.sysInfo, request.unit),
                       written, AsksOf(env.prompts));
}

// Before the first save over a file that was not read whole, its original is copied
// beside it; before a save over a file torn by a save that did not complete, what it held
// before that save. Nothing is written over it without that copy.
bool KeepOriginal(SetFile& file, const std::string& path, std::optional<std::string>& copy,
                  bool& torn, SavePrompts& prompts) {
    const std::optional<Backup> backup = BackupOf(path);
    torn = backup.has_value();
    if (!torn && (file.notReadWhole.empty() || !SameFile(path, file.notReadWhole))) return true;
    std::string error;
    copy = BackUpOriginal(path, error, backup ? &*backup : nullptr);
    if (!copy) prompts.TellSaveFailed(error);
    return copy.has_value();
}

} // namespace

SetSaved SaveSyxFile(const SaveRequest& request, const SaveEnvironment& env) {
    SetSaved outcome{.file = request.file, .sysInfo = request.sysInfo};
    const std::vector<PatchPtr>& patches = request.patches;
    const std::vector<int>& left = request.unplaceable;
    if (!IsKnownModel(request.unit)) return outcome;
    SavePrompts& prompts = env.prompts;
    if (patches.empty()) {
        prompts.Tell(kNoPatchData, PromptIcon::Exclamation, HelpNoPatchData);
        return outcome;
    }
    if (!MayLeaveOut(patches, left, request.unit, prompts)) return outcome;

    std::vector<PatchPtr> kept;
    int current = 0; // the selected patch among those kept
    for (int k = 1; k <= int(patches.size()); ++k) {
        if (std::find(left.begin(), left.end(), k) != left.end()) continue;
        kept.push_back(patches[std::size_t(k - 1)]);
        if (k == request.currentIndex) current = int(kept.size());
    }
    if (kept.empty()) {
        prompts.Tell(kNoPatchData, PromptIcon::Exclamation, HelpNoPatchData);
        return outcome;
    }

    SetFile& file = outcome.file;
    std::string path = file.fromOutside ? OfferedName(file.name) : file.name;
    bool saveAs = request.saveAs || file.fromOutside || path.empty();
    const WriteAsks asks = AsksOf(prompts);
    std::optional<std::string> copy;
    bool torn = false;
    // The original kept beside a file is told of before the save goes to another name.
    const auto tellCopy = [&] {
        if (!copy) return;
        prompts.Tell(torn ? TornOriginalKeptText(TitleOf(path), TitleOf(*copy))
                          : OriginalKeptText(TitleOf(file.notReadWhole), TitleOf(*copy)),
                     PromptIcon::Information, NoHelpTopic);
        file.notReadWhole.clear();
        copy.reset();
    };
    FileStamp written;
    try {
        // All patches without asking while none of them is selected; the answer holds for
        // whichever name the save goes to in the end.
        std::optional<bool> all;
        if (kept.size() == 1 || current == 0) all = kept.size() > 1;
        for (;;) {
            if (saveAs) {
                const auto choice =
                    prompts.AskSaveFileName(path, {SysExFilesFilter, TextFilesFilter});
                if (!choice) break;
                tellCopy();
                path = choice->path;
                // A listing of one patch is no file of the set's: the set stays as it was.
                if (choice->filterIndex != 1) {
                    if (prompts.MayWriteOverOpenFile(path) &&
                        SaveText(path, request, env) == WriteEnd::SaveAs)
                        continue;
                    return outcome;
                }
            }
            if (!all.has_value()) {
                const PromptAnswer answer = prompts.AskYesNo(kSeveralPatches, HelpSeveralPatches);
                if (answer == PromptAnswer::Cancel) break;
                all = answer == PromptAnswer::Yes;
            }
            // The questions about the file come last, just before it is written.
            if (!prompts.MayWriteOverOpenFile(path)) break;
            // The set's own file, however the save came to it, is written over only as the
            // set read or last saved it, or when the user says so.
            saveAs = false;
            if (!file.name.empty() && SameFile(path, file.name) &&
                !MayWriteOver(path, file.stamp, saveAs, asks.changed))
                break;
            if (saveAs) continue;
            if (!KeepOriginal(file, path, copy, torn, prompts)) return outcome;
            std::span<const PatchPtr> chosen(kept);
            if (!*all) chosen = chosen.subspan(current == 0 ? 0 : std::size_t(current - 1), 1);
            // The stamps become the set's own only once the file is written.
            rw::SysInfo stamped = request.sysInfo;
            const Bytes image = BuildSyxImage(chosen, request.sysData, stamped, request.untitled,
                                              env.now, env.userName, request.unit, env.deviceId);
            const WriteEnd end = WriteAsking(path, image, written, asks);
            if (end == WriteEnd::SaveAs) {
                saveAs = true;
                continue;
            }
            if (end == WriteEnd::Written) {
                outcome.sysInfo = stamped;
                outcome.result =
                    chosen.size() == patches.size() ? SaveResult::Whole : SaveResult::Partial;
                outcome.written = int(chosen.size());
            }
            break;
        }
    } catch (const std::exception& e) {
        prompts.TellSaveFailed(e.what());
    }
    tellCopy();
    if (outcome.result == SaveResult::Nothing) return outcome;
    file.name = path;
    file.fromOutside = false;
    file.stamp = written;
    return outcome;
}

} // namespace rw
