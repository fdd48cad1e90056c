#include "Directions.h"

#include "conversion/Conversions.h"
#include "patchdata/Models.h"

namespace rw::test {

const std::vector<Direction>& Directions() {
    static const std::vector<Direction> all = {
        {"GT5ToGT3", ConvertGT5ToGT3, FormatGT5, FormatGT3, 0x2FD},
    };
    return all;
}

} // namespace rw::test
