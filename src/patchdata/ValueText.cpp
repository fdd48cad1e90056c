/*
 * Turns a raw parameter value into display text by a rule chosen with a format code. ValueText
 * settles the code with AppliedFormatCode, and Apply then tries the list tables, the control
 * change codes and its own switch, in that order. Helpers throw Unshowable when a number leaves
 * the 32-bit range or a table entry is missing, and ValueText catches it and shows the raw value
 * with a question mark. The source, harmony and note functions report a missing entry as nullopt
 * instead, which Must turns into the exception where Apply uses them.
 */
#include "patchdata/ValueText.h"

#include <limits>

#include "patchdata/FormatCodes.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

namespace rw {
namespace {

// A value, an offset or a lookup that the rules cannot show.
struct Unshowable {};

// Rules calculate in 64 bits, so they cannot overflow before this test. Code 5 with 2147483647
// makes 2147483648, which is refused here, and the text becomes "2147483647?".
int64_t Checked(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw Unshowable{};
    }
    return v;
}

std::string Num(int64_t v) {
    return std::to_string(Checked(v));
}

// The pattern "+0;-0;0" with an optional unit after the digits.
std::string Signed(int64_t v, const char* unit = "") {
    // Zero gets no sign: under code 1, 30 shows "+6", 24 shows "0" and 20 shows "-4".
    Checked(v);
    return (v > 0 ? "+" : "") + std::to_string(v) + unit;
}

// tenths / 10 with one digit after the decimal separator.
std::string OneDecimal(int64_t tenths, const std::string& separator) {
    Checked(tenths);
    // The sign is set aside because -5 / 10 is 0 and would lose it; -5 has to read "-0.5".
    const int64_t a = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + separator + std::to_string(a % 10);
}

std::string Entry(int table, int64_t i) {
    auto e = ModelData().Entry(table, i);
    if (!e) throw Unshowable{};
    return *e;
}

template <typename T> std::string Must(const std::optional<T>& v) {
    if (!v) throw Unshowable{};
    return *v;
}

std::string ControlChange(int64_t v) {
    // Controllers 32 to 63 are skipped: 30 gives 31, and 31 gives 64.
    return Num(v < 31 ? v + 1 : v + 33);
}

std::string Apply(int32_t code, int64_t v, const ValueTextContext& ctx) {
    // These two tests come first, so a case below takes effect only for a code that neither of
    // them claims.
    if (const auto table = ListTableOfCode(code); table) return Entry(*table, v);
    if (IsControlChangeCode(code)) return ControlChange(v);
    switch (code) {
    case 0:
        return Num(v);
    case 1:
        return Signed(v - 24);
    case 2:
        return Signed(v - 50);
    case 3:
        return Signed(v * 2 - 100);
    case 4:
        return Num(-v);
    case 5:
        return Num(v + 1);
    case 6:
    case 68:
    case 71:
    case 74:
    case 75:
        return Signed(v - 20, "dB");
    case 7:
        return OneDecimal(v + 1, ctx.decimalSeparator) + "s";
    case 8:
        return Num(v) + "%";
    case 9:
        return Num(v * 2) + "%";
    case 10:
        return Num(v) + "ms";
    case 11:
        // Half milliseconds, counted in tenths: 3 becomes 15 and shows "1.5ms".
        return OneDecimal(v * 5, ctx.decimalSeparator) + "ms";
    case 12:
        return Num(v + 40);
    case 13:
        // Any sign other than 1 negates, 0 included.
        return Num(ctx.valueSign == 1 ? v : -v);
    case 14:
    case 24:
        // Skips only 32: 30 gives 31, and 31 gives 33.
        return Num(v < 31 ? v + 1 : v + 2);
    case 20:
        return v <= 100 ? Num(v) : Entry(RateNoteNames, v - 101);
    case 21:
        return v <= 300 ? Num(v) + "ms" : Entry(NoteValueNames, v - 301);
    case 22:
        return v <= 400 ? Num(v) + "ms" : Entry(NoteValueNames, v - 401);
    case 23:
        // Numbers run in steps of 20 up to 90, "1800ms"; 91 is the first named note value, entry
        // 0.
        return v <= 90 ? Num(v * 20) + "ms" : Entry(NoteValueNames, v - 91);
    case 25:
        return v == 0 ? "Center" : Num(v) + "cm";
    case 26:
        return v == 0 ? "Decay" : Num(v - 1);
    case 28:
        return "L" + Num(100 - v) + "-R" + Num(v);
    case 49:
        return "P" + Num(v + 1);
    case 50:
        return v < 30 ? "Preset " + Num(v + 1) : "User " + Num(v - 29);
    case 51:
        return "Scale " + Num(v + 1);
    case 59:
        return v == 0 ? "Stop" : "Start";
    case 84:
        return Must(HarmonyText(static_cast<int32_t>(v)));
    case 95:
        return Must(SourceText(static_cast<int32_t>(v), FormatGT3));
    case 96:
        return Must(SourceText(static_cast<int32_t>(v), FormatGT5));
    case 97:
        return Must(SourceText(static_cast<int32_t>(v), FormatGT6));
    case 104:
        return Must(SourceText2(static_cast<int32_t>(v), FormatGT3));
    case 105:
        return Must(SourceText2(static_cast<int32_t>(v), FormatGT5));
    case 108:
    case 109:
    case 110: {
        static constexpr int kUnits[] = {FormatGT3, FormatGT5, FormatGT6};
        // The code minus 108 indexes kUnits, so its order must follow the codes.
        return ctx.targetBlockText ? ctx.targetBlockText(static_cast<int>(v), kUnits[code - 108])
                                   : std::string();
    }
    default:
        return {};
    }
}

struct SourceRange {
    int table;
    int fixed; // values below this are fixed names; the next ones are control changes
};

std::optional<std::string> SourceName(int32_t v, const SourceRange& r) {
    // Out of range is an empty text; nullopt is kept for a missing table entry.
    if (v < 0) return std::string();
    if (v < r.fixed) return ModelData().Entry(r.table, v);
    // With 7 fixed names, 7 to 37 are controllers 1 to 31, 38 to 69 are 64 to 95, and 70 is empty.
    if (v < r.fixed + 31) return "Midi CC#" + std::to_string(v - r.fixed + 1);
    if (v < r.fixed + 63) return "Midi CC#" + std::to_string(v - r.fixed + 33);
    return std::string();
}

} // namespace

int32_t AppliedFormatCode(std::optional<int32_t> posOrFormat, int unit, int32_t format) {
    // Returned as it stands, so a negative format is not negated on this path.
    if (!posOrFormat) return format;
    int32_t code = format;
    if (IsKnownModel(unit)) {
        const int32_t p = *posOrFormat;
        const auto formats = ModelData().ParamFormat(unit);
        // A number within the model's positions is read as a position, so a code in that range
        // must be passed negated: 8 looks up position 8, while -8 means code 8. For an unknown
        // model, posOrFormat is ignored and format is used.
        code = p < 0 || p > LastPosition(unit) ? p : formats[static_cast<std::size_t>(p)];
    }
    // A negated code selects the code itself; -2^31 has no positive counterpart.
    if (code < 0) code = code == std::numeric_limits<int32_t>::min() ? code : -code;
    return code;
}

std::string ValueText(int32_t value, std::optional<int32_t> posOrFormat, int unit, int32_t format,
                      const ValueTextContext& context, int32_t* applied) {
    const int32_t code = AppliedFormatCode(posOrFormat, unit, format);
    // Set before the rule runs, so the caller gets the code even when the text ends in a question
    // mark.
    if (applied) *applied = code;
    try {
        return Apply(code, value, context);
    } catch (const Unshowable&) {
        return std::to_string(value) + "?";
    }
}

std::optional<std::string> SourceText(int32_t value, int unit) {
    switch (unit) {
    case FormatGT3:
        // The fixed counts here and in SourceText2 must match the minimum entries in UiTables.cpp,
        // or names and controllers would shift.
        return SourceName(value, {SourceNamesGT3, 7});
    case FormatGT5:
        return SourceName(value, {SourceNamesGT5, 8});
    case FormatGT6:
        return SourceName(value, {SourceNamesGT6, 6});
    default:
        return std::string();
    }
}

std::optional<std::string> SourceText2(int32_t value, int unit) {
    switch (unit) {
    case FormatGT3:
        return SourceName(value, {Source2NamesGT3, 8});
    case FormatGT5:
        return SourceName(value, {Source2NamesGT5, 9});
    default:
        return std::string();
    }
}

std::optional<std::string> HarmonyText(int32_t value) {
    // 28 is the last interval name, and 29 shows "Scale1".
    if (value < 29) return ModelData().Entry(HarmonyNames, value);
    return "Scale" + std::to_string(int64_t(value) - 28);
}

std::optional<std::string> NoteText(int32_t note, int32_t offset) {
    // Tested before the offset is added, so transposing never turns a note into "repeat" or "end".
    if (note > 48) {
        if (note == 49) return std::string("repeat");
        if (note == 50) return std::string("end");
        return std::string("?");
    }
    int64_t n = int64_t(note) + offset;
    std::string prefix, suffix;
    // The marks mirror around 24, the unmarked octave start. Note 24 with offset 7 gives 31, a "+"
    // and name 7. Sums below 0 or above 59 get no marks.
    if (n == 0)
        prefix = "-", suffix = " vv";
    else if (n >= 1 && n <= 12)
        prefix = "-", suffix = " v";
    else if (n >= 13 && n <= 23)
        prefix = "-";
    else if (n == 24)
        prefix = " ";
    else if (n >= 25 && n <= 35)
        prefix = "+";
    else if (n >= 36 && n <= 47)
        prefix = "+", suffix = " ^";
    else if (n >= 48 && n <= 59)
        prefix = "+", suffix = " ^^";
    // C++ keeps the sign in a remainder, so -1 is raised to 11 first; one octave covers sums down
    // to -12.
    if (n < 0) n += 12;
    const auto name = ModelData().Entry(NoteNames, n % 12);
    if (!name) return std::nullopt;
    return prefix + *name + suffix;
}

} // namespace rw
