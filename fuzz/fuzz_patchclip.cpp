// A dragged patch record offered by any program: the reader, then what a drop does
// with an accepted record, its conversion into each of the other models.
#include "conversion/Conversions.h"
#include "patchdata/PatchClip.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto clip = rw::ReadPatchClip(std::span<const uint8_t>(data, size));
    if (!clip) return 0;
    for (int to : {rw::FormatGT3, rw::FormatGT5, rw::FormatGT6}) {
        rw::cPatch patch;
        for (int i = 0; i < rw::PatchDataSize; ++i) patch.Data(i, clip->data[std::size_t(i)]);
        patch.PatchFormat(clip->model);
        patch.OriginalPatchFormat(clip->model);
        if (const rw::Converter convert = rw::ConverterFor(clip->model, to)) convert(patch);
        (void)patch.Name();
    }
    return 0;
}
