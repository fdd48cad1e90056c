/*
 * Settles where a save goes and what it holds, then hands the finished bytes to WriteFileSafely.
 * SaveSyxFile picks the path and the kind of file, and passes on to SaveText for a listing or to
 * SaveSyx for patches with their system data. Both build all their bytes before Write is called,
 * so an exception while building them leaves the file alone. The caller's FileName and SysInfo are
 * assigned only after a successful write.
 */
#include "patchdata/SaveSyxFile.h"

#include "patchdata/Models.h"
#include "patchdata/SyxWriter.h"
#include "patchdata/WriteErrorTexts.h"

#include <exception>

namespace rw {
namespace {

const std::string kNoPatchData = "No patch data to save";
const std::string kSeveralPatches = "File contains several patches.\nClick on Yes to save all "
                                    "patches or No to save only the current patch";
const std::string kTextOnlyGT3 = "Can only save GT-3 files as text";
const std::string kSelectForText = "Click on a patch to select it\nbefore saving it as text";

// The lower bound keeps out 0, which would pass the second test alone; callers subtract one to
// index the patches.
bool Selected(int currentIndex, std::size_t count) {
    return currentIndex >= 1 && static_cast<std::size_t>(currentIndex) <= count;
}

// Tells the user of a failed write itself, so callers only pass the false on.
bool Write(const std::string& path, const Bytes& bytes, SavePrompts& prompts) {
    std::string error;
    if (WriteFileSafely(path, bytes, error)) return true;
    prompts.Tell(error, PromptIcon::Exclamation, HelpSaveFailed);
    return false;
}

bool SaveText(const std::string& path, const std::vector<PatchPtr>& patches,
              const SysDataImage& sysData, const SysInfo& sysInfo, int currentIndex, int16_t unit,
              const SaveEnvironment& env) {
    if (unit != FormatGT3) {
        env.prompts.Tell(kTextOnlyGT3, PromptIcon::Critical, NoHelpTopic);
        return false;
    }
    // A listing is of the selected patch: without one there is nothing to write, and
    // the file at the path must not be touched.
    if (!Selected(currentIndex, patches.size())) {
        env.prompts.Tell(kSelectForText, PromptIcon::Exclamation, HelpSaveFailed);
        return false;
    }
    const Bytes listing = env.writePatchText(*patches[currentIndex - 1], sysData, sysInfo, unit);
    return Write(path, listing, env.prompts);
}

bool SaveSyx(const std::string& path, const std::vector<PatchPtr>& patches,
             const SysDataImage& sysData, SysInfo& sysInfo, int currentIndex, bool untitled,
             int16_t unit, bool saveAllWithoutAsking, const SaveEnvironment& env, int* written) {
    // The question is put only when there are several patches and saveAllWithoutAsking is off.
    const bool all =
        patches.size() > 1 &&
        (saveAllWithoutAsking || env.prompts.AskYesNo(kSeveralPatches, HelpSeveralPatches));
    std::span<const PatchPtr> chosen(patches);
    if (!all) {
        // With 3 patches and currentIndex 2, k is 1 and only the second is written; with several
        // and none selected, the first is. There must be at least one patch here, which
        // SaveSyxFile has checked.
        const std::size_t k = patches.size() > 1 && Selected(currentIndex, patches.size())
                                  ? static_cast<std::size_t>(currentIndex - 1)
                                  : 0;
        chosen = chosen.subspan(k, 1);
    }
    // The stamps become the set's own only once the file is written.
    SysInfo stamped = sysInfo;
    const Bytes image = BuildSyxImage(chosen, sysData, stamped, untitled, env.now, env.userName,
                                      unit, env.deviceId);
    if (!Write(path, image, env.prompts)) return false;
    sysInfo = stamped;
    if (written) *written = int(chosen.size());
    return true;
}

} // namespace

bool SaveSyxFile(std::string& FileName, const std::vector<PatchPtr>& Patches,
                 const SysDataImage& SysData, SysInfo& SysInfo, int CurrentIndex, bool SaveAs,
                 bool Untitled, int16_t Unit, bool SaveAllWithoutAsking, const SaveEnvironment& env,
                 int* Written) {
    if (!IsKnownModel(Unit)) return false;
    if (Patches.empty()) {
        env.prompts.Tell(kNoPatchData, PromptIcon::Exclamation, HelpNoPatchData);
        return false;
    }
    std::string path = FileName;
    bool text = false;
    const bool ask = FileName.empty() || SaveAs;
    if (ask) {
        const auto choice =
            env.prompts.AskSaveFileName(FileName, {SysExFilesFilter, TextFilesFilter});
        if (!choice) return false;
        path = choice->path;
        // Index 1 stands for the SysEx filter, first in the list above; any other gives a listing.
        // With no dialog, text stays false and the save is a .syx file.
        text = choice->filterIndex != 1;
    }
    try {
        // Returns past the assignment at the end, so the path of a listing never becomes the set's
        // FileName.
        if (text) return SaveText(path, Patches, SysData, SysInfo, CurrentIndex, Unit, env);
        if (!SaveSyx(path, Patches, SysData, SysInfo, CurrentIndex, Untitled, Unit,
                     SaveAllWithoutAsking, env, Written))
            return false;
    } catch (const std::exception& e) {
        env.prompts.Tell(e.what(), PromptIcon::Exclamation, HelpSaveFailed);
        return false;
    }
    if (ask) FileName = path;
    return true;
}

} // namespace rw
