#pragma once
// Saving a librarian window's set: as a .syx file of its patches and the system
// areas they need, or as the text listing of its current GT-3 patch.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "patchdata/DataSetMessage.h"
#include "patchdata/FileInfo.h"
#include "patchdata/SavePrompts.h"
#include "patchdata/SysData.h"
#include "patchdata/cPatch.h"

namespace rw {

inline const std::string SysExFilesFilter = "SysEx Files (*.syx)";
inline const std::string TextFilesFilter = "Text Files (*.txt)";

// The bytes of the text listing of one patch; throws std::exception (its what() is
// shown to the user) when the listing can't be made.
using PatchTextWriter = std::function<Bytes(const cPatch& patch, const SysDataImage& sysData,
                                            const SysInfo& sysInfo, int16_t unit)>;

// What a save takes from the program around it.
struct SaveEnvironment {
    SavePrompts& prompts;
    uint8_t deviceId = 0x10; // the DeviceID setting
    InfoDate now = 0;        // the stamp of this save
    std::string userName;    // the UserName setting
    PatchTextWriter writePatchText;
};

// True when the file was written; false when there was nothing to save, the user
// cancelled the dialog or the save failed (the user has then been told). FileName
// receives the chosen path and SysInfo the save's stamps only when a .syx file was
// written; a failed save leaves the previous file, FileName and SysInfo as they were.
// CurrentIndex is the 1-based position of the selected patch, 0 for none. Written, when
// given, receives how many patches the .syx file written holds.
bool SaveSyxFile(std::string& FileName, const std::vector<PatchPtr>& Patches,
                 const SysDataImage& SysData, SysInfo& SysInfo, int CurrentIndex, bool SaveAs,
                 bool Untitled, int16_t Unit, bool SaveAllWithoutAsking, const SaveEnvironment& env,
                 int* Written = nullptr);

} // namespace rw
