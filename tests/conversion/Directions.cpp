/*
 * Holds the table of conversions that tests loop over, built on the first call and then shared by
 * reference.
 */
#include "Directions.h"

#include "conversion/Conversions.h"
#include "patchdata/Models.h"

namespace rw::test {

const std::vector<Direction>& Directions() {
    // The last column adds up a direction's bits: GT3ToGT6 has 0x20 + 0x100 + 0x400 + 0x800 +
    // 0x1000 + 0x2000 = 0x3D20.
    static const std::vector<Direction> all = {
        {"GT5ToGT3", ConvertGT5ToGT3, FormatGT5, FormatGT3, 0x2FD},
        {"GT5ToGT6", ConvertGT5ToGT6, FormatGT5, FormatGT6, 0x7CF73},
        {"GT3ToGT6", ConvertGT3ToGT6, FormatGT3, FormatGT6, 0x3D20},
        {"GT6ToGT3", ConvertGT6ToGT3, FormatGT6, FormatGT3, 0x478006C},
        {"GT3ToGT5", ConvertGT3ToGT5, FormatGT3, FormatGT5, 0x2E00020},
        {"GT6ToGT5", ConvertGT6ToGT5, FormatGT6, FormatGT5, 0x3F80020},
    };
    return all;
}

} // namespace rw::test
