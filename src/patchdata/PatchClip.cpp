/*
 * Packs one patch and its model code into a fixed-size record and unpacks it again, using the same
 * constant offsets both ways.
 */
#include "patchdata/PatchClip.h"

#include <algorithm>

namespace rw {

PatchClip BuildPatchClip(const cPatch::Bytes& data, int16_t model) {
    PatchClip clip{};
    std::copy(PatchClipSignature.begin(), PatchClipSignature.end(), clip.begin());
    std::copy(data.begin(), data.end(), clip.begin() + PatchClipDataStart);
    clip[PatchClipModelAt] = uint8_t(model & 0x7F);
    return clip;
}

std::optional<ClipContent> ReadPatchClip(std::span<const uint8_t> bytes) {
    // The size has to be settled first, because the reads below index up to byte 403 without a
    // check.
    if (bytes.size() != PatchClipSize) return std::nullopt;
    if (!std::equal(PatchClipSignature.begin(), PatchClipSignature.end(), bytes.begin()))
        return std::nullopt;
    const int16_t model = bytes[PatchClipModelAt];
    if (!IsKnownModel(model)) return std::nullopt;
    ClipContent content{};
    // 394 bytes from index 9 end just before the model byte at 403.
    std::copy_n(bytes.begin() + PatchClipDataStart, PatchDataSize, content.data.begin());
    content.model = model;
    return content;
}

} // namespace rw
