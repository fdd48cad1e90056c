#pragma once
// The display text of a parameter value: the label of every knob and slider, the
// value column of the GT-3 listing, the globals viewer and the plug-ins' value text.
// The rule is chosen by a format code, taken from the model's format table for a
// patch position or given directly.

#include <cstdint>
#include <optional>
#include <string>

#include "patchdata/AssignTargets.h"

namespace rw {

// What the text depends on besides the value: the caller's locale and the sign that
// code 13 applies (set from the current patch's preamp type).
struct ValueTextContext {
    std::string decimalSeparator = ".";
    int16_t valueSign = 1;
    // The effect abbreviation of an assign target (codes 108 to 110); without it
    // those codes show the empty text.
    std::string (*targetBlockText)(int target, int unit) = &TargetBlockText;
};

// The code that ValueText applies: posOrFormat is a patch position (its format table
// entry applies) or a code, negated codes counting as the code; without posOrFormat,
// format is the code as given.
int32_t AppliedFormatCode(std::optional<int32_t> posOrFormat, int unit, int32_t format);

// Never fails: a failed lookup gives the value followed by "?", a code without a
// rule the empty text. When given, applied receives the code used.
std::string ValueText(int32_t value, std::optional<int32_t> posOrFormat, int unit, int32_t format,
                      const ValueTextContext& context = {}, int32_t* applied = nullptr);

// Assign source names of the first list (codes 95 to 97) and of the second list
// (codes 104 and 105): the fixed names, then "Midi CC#" and the controller number.
// Nothing when a fixed name is missing from its table.
std::optional<std::string> SourceText(int32_t value, int unit);
std::optional<std::string> SourceText2(int32_t value, int unit);

// A harmony setting: an interval name below 29, else "Scale" and the user scale.
std::optional<std::string> HarmonyText(int32_t value);

// A note name with octave marks (the harmonist and auto-riff viewers); 49 is "repeat",
// 50 "end". Nothing when the note name cannot be looked up.
std::optional<std::string> NoteText(int32_t note, int32_t offset);

} // namespace rw
