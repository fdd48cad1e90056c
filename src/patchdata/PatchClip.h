#pragma once
// The record one patch travels in when it is dragged between librarian windows: the
// text "DO356clip", the 394 data bytes and the model code of the window it left.
// Any program on the desktop can offer a record of this type, so reading one is
// reading outside bytes: only a record of exactly this size, with the text and a
// known model, is taken.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "patchdata/cPatch.h"

namespace rw {

constexpr int PatchClipSize = 404;
constexpr std::string_view PatchClipSignature = "DO356clip";
constexpr int PatchClipDataStart = 9;
constexpr int PatchClipModelAt = 403;

using PatchClip = std::array<uint8_t, PatchClipSize>;

// The record of a patch's bytes in the given model.
PatchClip BuildPatchClip(const cPatch::Bytes& data, int16_t model);

struct ClipContent {
    cPatch::Bytes data;
    int16_t model;
};

// The content of a record, or nothing for one of another size, without the text
// (letter case counts) or with a model byte other than 3, 5 or 6.
std::optional<ClipContent> ReadPatchClip(std::span<const uint8_t> bytes);

} // namespace rw
