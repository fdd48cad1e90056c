#pragma once
// The save of a librarian window's set, every step of it in this one place: the patches
// no file can hold (named, and left out only when the user agrees), the name (asked for,
// or the set's own), all patches or the current one, the file at the name (one another
// window holds, or the set's own changed on disk since it was read or written, is
// written over only when the user agrees, however the save came to it), a copy of an
// original that was not read whole before the first save over it, the write, and what
// the user is told. Every question left without an answer saves nothing. The bytes and
// their format come from the patch data library; the text listing of a GT-3 patch is the
// other kind of save.

#include <cstdint>
#include <string>
#include <vector>

#include "filewriter/FileStamp.h"
#include "patchdata/FileInfo.h"
#include "patchdata/PatchText.h"
#include "patchdata/SysData.h"
#include "patchdata/cPatch.h"
#include "setsave/SavePrompts.h"

namespace rw {

inline const std::string SysExFilesFilter = "SysEx Files (*.syx)";
inline const std::string TextFilesFilter = "Text Files (*.txt)";

// What a save takes from the program around it.
struct SaveEnvironment {
    SavePrompts& prompts;
    uint8_t deviceId = 0x10; // the DeviceID setting
    InfoDate now = 0;        // the stamp of this save
    std::string userName;    // the UserName setting
    PatchTextWriter writePatchText;
};

// What the set's file holds after a save: every patch of the set, only some of them, or
// nothing was written (nothing to save, cancelled, refused, failed, or a text listing,
// which is no file of the set's).
enum class SaveResult { Nothing, Partial, Whole };

// The file a set belongs to, as the set knows it; a save moves it on.
struct SetFile {
    std::string name;         // the path, or with fromOutside a name to offer
    bool fromOutside = false; // the name came with a download or an archive entry
    FileStamp stamp;          // the file as the set read or last saved it
    std::string notReadWhole; // the file read with something left out, until its copy is kept
};

// A save's request: the set as its window holds it, and how the save came about.
struct SaveRequest {
    SetFile file;                  // the set's file as the set knows it
    std::vector<PatchPtr> patches; // the set, all in the model unit
    std::vector<int> unplaceable;  // 1-based indexes of the patches no file can hold
    SysDataImage sysData = EmptySysData();
    SysInfo sysInfo;
    int currentIndex = 0;  // the selected patch, 1-based; 0 for none
    bool saveAs = false;   // the name is asked for even where the set has one
    bool untitled = false; // the creation is stamped too
    int16_t unit = 0;
};

// What a save of a set wrote, and the set's file and stamps after it.
struct SetSaved {
    SaveResult result = SaveResult::Nothing;
    int written = 0; // the patches the .syx file holds
    // The request's, with the save's name and the written file's stamp only where a .syx
    // file was written; notReadWhole is cleared once its original is kept, whatever the
    // write then did.
    SetFile file;
    SysInfo sysInfo; // the request's, stamped only where a .syx file was written
};

// Saves the request's patches as a .syx file or, when the user picks the text type, the
// listing of the selected patch. A name from outside is always asked for. Only while a
// patch that is written is selected does the save ask whether to write all patches or
// that one.
SetSaved SaveSyxFile(const SaveRequest& request, const SaveEnvironment& env);

} // namespace rw
