/*
 * Picks the converter for an ordered pair of formats; callers must check for null before calling
 * the result, since equal or unknown formats have none.
 */
#include "conversion/Conversions.h"

#include "patchdata/Models.h"

namespace rw {

Converter ConverterFor(int from, int to) {
    if (from == FormatGT3 && to == FormatGT5) return ConvertGT3ToGT5;
    if (from == FormatGT3 && to == FormatGT6) return ConvertGT3ToGT6;
    if (from == FormatGT5 && to == FormatGT3) return ConvertGT5ToGT3;
    if (from == FormatGT5 && to == FormatGT6) return ConvertGT5ToGT6;
    if (from == FormatGT6 && to == FormatGT3) return ConvertGT6ToGT3;
    if (from == FormatGT6 && to == FormatGT5) return ConvertGT6ToGT5;
    return nullptr;
}

} // namespace rw
