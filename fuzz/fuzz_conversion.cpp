// Every conversion on arbitrary patch bytes: no read or write outside the record.
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr void (*Conversions[])(rw::cPatch&) = {
    rw::ConvertGT5ToGT3, rw::ConvertGT5ToGT6, rw::ConvertGT3ToGT6,
    rw::ConvertGT6ToGT3, rw::ConvertGT3ToGT5, rw::ConvertGT6ToGT5,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    rw::cPatch source;
    const std::size_t n = std::min<std::size_t>(size, rw::PatchDataSize);
    for (std::size_t i = 0; i < n; ++i) source.Data(static_cast<int>(i), data[i]);
    for (auto convert : Conversions) {
        rw::cPatch p = source;
        convert(p);
        // And once more from the converted bytes, as a later conversion would.
        for (auto again : Conversions) {
            rw::cPatch q = p;
            again(q);
        }
    }
    return 0;
}
