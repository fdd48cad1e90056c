#pragma once
// The in-place conversions of one patch record between the GT-3, GT-5 and GT-6 layouts.
// Each takes the record's bytes in the first model's layout, leaves them in the second
// model's, ORs the bits of what the second model cannot hold into ErrorFlags and sets
// PatchFormat last. None reads PatchFormat: the caller knows the source model.

#include "patchdata/cPatch.h"

namespace rw {

void ConvertGT5ToGT3(cPatch& patch);
void ConvertGT5ToGT6(cPatch& patch);
void ConvertGT3ToGT6(cPatch& patch);
void ConvertGT6ToGT3(cPatch& patch);
void ConvertGT3ToGT5(cPatch& patch);
void ConvertGT6ToGT5(cPatch& patch);

// The conversion from one model to another; nothing for the same or an unknown model.
using Converter = void (*)(cPatch&);
Converter ConverterFor(int from, int to);

} // namespace rw
