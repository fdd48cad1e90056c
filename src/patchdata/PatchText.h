#pragma once
// The readable listing of one GT-3 patch: its number and name, the set's file
// information, every effect block with the parameters in use, the effect order, and
// the pedal, CTL and assign settings.

#include <cstdint>
#include <functional>
#include <string>

#include "patchdata/DataSetMessage.h"
#include "patchdata/FileInfo.h"
#include "patchdata/SysData.h"
#include "patchdata/ValueText.h"
#include "patchdata/cPatch.h"

namespace rw {

// The bytes of the text listing of one patch; throws std::exception (its what() says
// why) when the listing can't be made.
using PatchTextWriter = std::function<Bytes(const cPatch& patch, const SysDataImage& sysData,
                                            const SysInfo& sysInfo, int16_t unit)>;

// Turns a file-information date into the listing's text (the caller's locale).
using InfoDateFormatter = std::function<std::string(InfoDate)>;

// The listing, Windows-1252 with CR LF line ends. Every lookup that fails shows "?",
// so a listing always comes to its end. SysData is accepted and not used; Unit
// reaches only AssignOfBlock.
Bytes WritePatchText(const cPatch& Patch, const SysDataImage& SysData, const SysInfo& SysInfo,
                     int16_t Unit, const InfoDateFormatter& formatDate,
                     const ValueTextContext& context);

// The listing as the text branch of a save writes it, in the caller's locale.
PatchTextWriter PatchTextWriterFor(InfoDateFormatter formatDate, ValueTextContext context);

// One parameter line: two spaces and the name, the value from column 32, on the
// next line when the name reaches past column 31. Ends CR LF.
std::string PatchTextParamLine(const std::string& name, const std::string& value);

// Entry Index of the model's block-name table, lower-cased unless KeepCase; empty for
// an unknown model or an entry the table lacks.
std::string ChainBlockName(int Index, bool KeepCase, int Unit);

// Which switched-on controller targets an effect block: 9 the EXP pedal function, 10
// the CTL function, 11 the GT-6 pedal's second function, 0 to 7 an assign; -1 none.
int AssignOfBlock(const cPatch& Patch, int Block, int Unit);

} // namespace rw
