#pragma once
// The three units and what every per-model procedure switches on.

#include <cstdint>
#include <string>

namespace rw {

constexpr int16_t FormatGT3 = 3;
constexpr int16_t FormatGT5 = 5;
constexpr int16_t FormatGT6 = 6;

// Bank number that stands for the unit's temporary patch in every model.
constexpr int16_t TempBank = 128;

constexpr int PatchDataSize = 394;

constexpr bool IsKnownModel(int model) {
    return model == FormatGT3 || model == FormatGT5 || model == FormatGT6;
}

// A model as the program names it to the user: "GT-3", "GT-5", "GT-6".
inline std::string ModelName(int model) {
    return "GT-" + std::to_string(model);
}

// The model byte of a data-set message; 0 for an unknown model code.
constexpr uint8_t ModelByte(int model) {
    switch (model) {
    case FormatGT3:
        return 0x1B;
    case FormatGT5:
        return 0x04;
    case FormatGT6:
        return 0x46;
    default:
        return 0;
    }
}

// The model code of a message's model byte; 0 when the byte names no unit.
constexpr int16_t ModelFromByte(uint8_t b) {
    switch (b) {
    case 0x1B:
        return FormatGT3;
    case 0x04:
        return FormatGT5;
    case 0x46:
        return FormatGT6;
    default:
        return 0;
    }
}

// Patch bytes a model uses on the wire (the GT-5 has one more than its block table covers).
constexpr int PatchBytes(int model) {
    switch (model) {
    case FormatGT3:
        return 374;
    case FormatGT5:
        return 354;
    case FormatGT6:
        return 394;
    default:
        return 0;
    }
}

constexpr int UserBanks(int model) {
    switch (model) {
    case FormatGT3:
    case FormatGT6:
        return 35;
    case FormatGT5:
        return 20;
    default:
        return 0;
    }
}

constexpr int PatchesPerBank(int model) {
    switch (model) {
    case FormatGT3:
    case FormatGT6:
        return 4;
    case FormatGT5:
        return 5;
    default:
        return 0;
    }
}

} // namespace rw
