#pragma once
// What the target lists know of each model's effects: the targets of each effect, the
// types some effects have with the targets of each type, and the fixed entries that
// head a typed effect's parameter list whatever the type.

#include <cstdint>
#include <span>

namespace rw {

struct TargetRange {
    int16_t first;
    int16_t last; // below first for a type without targets of its own
    bool Holds(int t) const { return t >= first && t <= last; }
};

struct TargetEffect {
    TargetRange targets;
    // The effect's types; empty for an effect without a type list.
    std::span<const TargetRange> types;
    int typeNames = -1;    // the type-name table of the model data
    int curTypesIndex = 0; // the CurTypes entry that holds the shown type
    int16_t reset = 0;     // the target a typed effect takes for a target outside it
    int16_t fixedCount = 0;
    int16_t fixed[2] = {0, 0};
    bool HasTypes() const { return !types.empty(); }
};

// The effects of a model in effect-list order; empty for an unknown model.
std::span<const TargetEffect> TargetEffects(int model);
// The target-name table of a model's data.
int TargetNameTable(int model);

} // namespace rw
