#pragma once
// What the details panel says about a patch: one line per effect block ("Off", the
// type name or a fixed text), the user harmonist scales and auto-riff phrase it uses,
// and the captions that depend on the window's model.

#include <array>
#include <cstdint>
#include <string>

#include "patchdata/cPatch.h"

namespace rw {

constexpr int DetailLines = 10;

struct PatchDetails {
    std::array<std::string, DetailLines> lines;
    // 0-based numbers of the set's user items, -1 none.
    int16_t userScale1 = -1;
    int16_t userScale2 = -1;
    int16_t userPhrase = -1;
};

// A type or switch value its name table lacks reads "?"; a scale or phrase number
// outside the set's 29 scales and 10 phrases counts as none.
PatchDetails DetailsOf(const cPatch& patch, int model);

struct ModelCaptions {
    std::string model;  // the model's name
    std::string block0; // the first block's name
    std::string block1; // the second block's name ("" when the model has none)
    std::string block6; // the modulation block's name
};
// The captions of a model; all "" for another code.
ModelCaptions CaptionsFor(int model);

// The model notice of a patch: the model it was imported from (0 when it is in its own
// model), and whether the Details button applies.
struct ImportNotice {
    int16_t fromModel = 0;
    bool details = false;
};
ImportNotice NoticeOf(const cPatch& patch);

} // namespace rw
