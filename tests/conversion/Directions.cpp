#include "Directions.h"

#include "conversion/Conversions.h"
#include "patchdata/Models.h"

namespace rw::test {

const std::vector<Direction>& Directions() {
    static const std::vector<Direction> all = {};
    return all;
}

} // namespace rw::test
