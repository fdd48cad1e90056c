#pragma once
// Builds the image of a .syx file: the five file-information records, each patch as
// its data-set messages block by block, then the system areas those patches need.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "patchdata/DataSetMessage.h"
#include "patchdata/FileInfo.h"
#include "patchdata/SysData.h"
#include "patchdata/cPatch.h"

namespace rw {

// Appends one data-set message carrying data[first] to data[last]. False (and nothing
// appended) when the range lies outside data or the message would be malformed.
bool WriteDT1ToFile(uint32_t address, std::span<const uint8_t> data, std::size_t first,
                    std::size_t last, Bytes& file, int model, uint8_t deviceId);

// The system areas a patch relies on (a user harmonist scale, a user auto-riff
// phrase, a custom preamp, OD/DS or wah); a save writes each one that any of its
// patches needs.
struct SystemAreas {
    bool scales = false;
    bool phrases = false;
    bool preamp = false;
    bool odDs = false;
    bool wah = false;

    SystemAreas& operator|=(const SystemAreas& o);
    bool operator==(const SystemAreas&) const = default;
};
SystemAreas AreasNeeded(const cPatch& patch, int model);

// One message per message block of the model, at the base of the patch's slot (the
// temporary patch for bank 128).
void WritePatchMessages(const cPatch& patch, int model, uint8_t deviceId, Bytes& file);

// Each global message whose own bytes are all present, then each needed area that is
// complete (no FFh), in the order globals, scales, phrases, preamp, OD/DS, wah.
void WriteSystemAreas(const SysDataImage& sysData, const SystemAreas& needed, int model,
                      uint8_t deviceId, Bytes& file);

// The whole file for the given patches. Stamps info as a save does (WriteFileInfo).
Bytes BuildSyxImage(std::span<const PatchPtr> patches, const SysDataImage& sysData, SysInfo& info,
                    bool setCreator, InfoDate now, const std::string& userName, int model,
                    uint8_t deviceId);

} // namespace rw
