/*
 * Compares the model sources with fixed lists of positions, format codes and entry counts, and
 * adds a message for each mismatch. Checking goes on after a fault, so one run can report many.
 * CheckSources first goes through the tables and notes their sizes, then hands those sizes to
 * CheckModel, because what a format code can show may depend on how many entries its table has.
 * The functions at the top supply the fixed lists for each model. Their positions index the
 * parameter rows directly, so a model's rows must reach the highest position listed for it.
 */
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "ModelBuild.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/Cp1252.h"
#include "patchdata/FormatCodes.h"
#include "patchdata/Models.h"

namespace rw::gen {
namespace {

// The switch groups of the editor pages: a group of n options needs a name with
// n "!"-separated options after its caption and the largest value n - 1; a single
// check box (n = 1) shows its whole name and is 0 or 1.
struct Group {
    int position;
    int options;
};

std::vector<Group> Groups(int model) {
    std::vector<Group> g;
    auto add = [&](int options, std::initializer_list<int> positions) {
        for (int p : positions) g.push_back({p, options});
    };
    // The assign pages bind the option bytes of whichever assign they show.
    auto addAssigns = [&](int options, int first, int stride) {
        // Eight assigns lie a stride apart: from 254 with stride 16 the positions are 254, 270 and
        // so on up to 366.
        for (int n = 0; n < 8; ++n) g.push_back({first + stride * n, options});
    };
    switch (model) {
    case FormatGT3:
        add(2, {10, 18, 22, 40, 41, 171, 179, 187, 245});
        add(3, {19, 63, 79, 142, 157});
        add(4, {103, 155});
        add(5, {80, 88, 143, 144, 194});
        add(1, {9, 62, 108, 112, 117, 152, 156, 168});
        addAssigns(2, 254, 16);
        addAssigns(3, 259, 16);
        addAssigns(3, 261, 16);
        break;
    case FormatGT5:
        add(2, {45, 46, 86, 95, 136, 164, 177, 183, 184, 213});
        add(3, {67, 82, 128, 150});
        add(4, {108, 148, 165});
        add(5, {129, 130, 188});
        add(1, {66, 113, 142, 149, 161, 171, 172, 173});
        addAssigns(2, 221, 16);
        addAssigns(3, 226, 16);
        addAssigns(3, 228, 16);
        break;
    case FormatGT6:
        add(2, {22, 48, 49, 175, 219, 228, 288, 297});
        add(3, {14, 76, 112, 124, 167, 194});
        add(4, {96, 125, 132, 192});
        add(5, {168, 169, 236});
        add(1, {75, 77, 101, 158, 183, 188, 193, 205, 280});
        addAssigns(2, 307, 12);
        break;
    }
    return g;
}

// The type bytes: the code that names them and the largest type value, which the
// editor's type rows, the converters and the grid's details panel rely on.
struct TypeByte {
    int position;
    int code;
    // -1 means that no number is fixed here and the limit follows from the entry count of the
    // code's name table.
    int max;
};

std::vector<TypeByte> TypeBytes(int model) {
    switch (model) {
    case FormatGT3:
        return {{1, 120, 5},  {27, 121, 1},  {37, 122, 1}, {49, 86, 11},
                {55, 89, 13}, {78, 123, 11}, {194, 48, 4}};
    case FormatGT5:
        return {{24, 124, 1}, {33, 121, 1}, {42, 122, 1}, {54, 87, 12},
                {59, 90, 13}, {68, 85, 13}, {81, 125, 9}, {188, 48, 4}};
    case FormatGT6:
        return {{2, 126, 8},   {44, 122, 2}, {61, 88, 17},  {68, 91, 32},
                {95, 128, 15}, {236, 48, 4}, {45, 113, -1}, {56, 113, -1}};
    default:
        return {};
    }
}

// Tables whose entry count is fixed by the type values they name.
const std::map<int, int>& ExactCounts() {
    static const std::map<int, int> counts{
        {SfxTypeNamesGT3, 6},     {FbSgTypeNamesGT5, 2},    {Fx1TypeNamesGT6, 9},
        {ModTypeNamesGT3, 12},    {ModTypeNamesGT5, 10},    {Fx2TypeNamesGT6, 16},
        {WahTypeNames, 3},        {CsLmTypeNames, 2},       {ValueList124, 2},
        {ModTypeLabelsGT3, 12},   {ModTypeLabelsGT5, 10},   {ModTypeLabelsGT6, 16},
        {OdDsTypeNamesGT3, 12},   {OdDsTypeNamesGT5, 13},   {OdDsTypeNamesGT6, 18},
        {PreampTypeNamesGT3, 14}, {PreampTypeNamesGT5, 14}, {PreampTypeNamesGT6, 33},
        {ReverbTypeNames, 5},     {ValueList85, 14},        {NoteNames, 12},
        {TargetNamesGT3, 207},    {TargetNamesGT5, 126},    {TargetNamesGT6, 237},
    };
    return counts;
}

// Parameters held in two bytes (upper seven bits first) with one knob.
std::vector<int> FourteenBit(int model) {
    switch (model) {
    case FormatGT3:
        return {84, 92, 138, 202};
    case FormatGT5:
        return {88, 98, 124, 166};
    case FormatGT6:
        return {114, 119, 128, 135, 163, 247};
    default:
        return {};
    }
}

// Text before the first "!" is the caption and is not counted: "Mode!A!B" has two options, and a
// name without "!" has none.
int OptionCount(const std::string& name) {
    int n = 0;
    for (char c : name) n += c == '!';
    return n;
}

bool EncodesInCp1252(const std::string& s) {
    for (char32_t c : Utf8ToCodePoints(s)) {
        if (UnicodeToCp1252(c) < 0) return false;
    }
    return true;
}

std::string At(const ParamRow& r) {
    return r.origin.Text() + ": position " + std::to_string(r.position);
}

void CheckModel(const ModelSource& m, const std::map<int, int>& sizes,
                std::vector<std::string>& errors) {
    // A table that is not in sizes counts as empty, so a missing table shows up as a limit that is
    // too low and not as an exception.
    const auto sizeOf = [&](int t) { return sizes.count(t) ? sizes.at(t) : 0; };
    const std::vector<int> wide = FourteenBit(m.model);
    std::set<int> lowBytes;
    for (int p : wide) lowBytes.insert(p + 1);
    for (const ParamRow& r : m.params) {
        if (r.origin.line == 0) continue; // reported as missing already
        if (r.name.empty()) errors.push_back(At(r) + " has no name");
        // A code without a display rule gets this message alone, as there is no limit to hold its
        // largest value against. Where LargestShownValue gives no limit for a known code, that
        // test is passed by any value.
        if (!IsFormatCode(r.code) || r.code > 255) {
            errors.push_back(At(r) + ": format code " + std::to_string(r.code) +
                             " has no display rule");
        } else if (const auto limit = LargestShownValue(r.code, sizeOf); limit && r.max > *limit) {
            errors.push_back(At(r) + ": largest value " + std::to_string(r.max) +
                             " is beyond what code " + std::to_string(r.code) + " can show (" +
                             std::to_string(*limit) + ")");
        }
        const bool isWide = std::find(wide.begin(), wide.end(), r.position) != wide.end();
        // Two groups of seven bits reach 127 * 128 + 127 = 16383, a single one 127.
        const int byteMax = isWide ? 16383 : 127;
        if (r.max < 0 || r.max > byteMax) {
            errors.push_back(At(r) + ": largest value " + std::to_string(r.max) +
                             " is outside 0 to " + std::to_string(byteMax));
        }
        // The row after a wide one is its lower byte, which runs through its full range whatever
        // the largest value of the whole is. That largest value belongs in the upper byte's row.
        if (lowBytes.count(r.position) && r.max != 127) {
            errors.push_back(At(r) + ": the lower seven bits of a two-byte value need 127");
        }
        // The init value of a wide row is that of its upper byte alone, so it ends at 127 although
        // the row's largest value may go up to 16383.
        const int initMax = isWide ? 127 : r.max;
        if (r.init < 0 || r.init > initMax) {
            errors.push_back(At(r) + ": init value " + std::to_string(r.init) +
                             " is outside 0 to " + std::to_string(initMax));
        }
    }
    for (int p : wide) {
        const ParamRow& r = m.params[std::size_t(p)];
        // A value that stays below 128 would never use the upper byte, so a smaller limit means
        // that the row does not describe a two-byte value.
        if (r.max < 128)
            errors.push_back(At(r) + ": a two-byte value needs a largest value of 128 or more");
    }
    for (const Group& g : Groups(m.model)) {
        const ParamRow& r = m.params[std::size_t(g.position)];
        // Three options need three "!" and a largest value of 2. The single check box breaks the
        // pattern, with no "!" at all but a largest value of 1.
        const int need = g.options == 1 ? 0 : g.options;
        if (OptionCount(r.name) != need) {
            errors.push_back(At(r) + ": the switch group needs " + std::to_string(need) +
                             " \"!\" options, the name has " + std::to_string(OptionCount(r.name)));
        }
        const int max = g.options == 1 ? 1 : g.options - 1;
        if (r.max != max) {
            errors.push_back(At(r) + ": the switch group needs the largest value " +
                             std::to_string(max));
        }
    }
    for (const TypeByte& t : TypeBytes(m.model)) {
        const ParamRow& r = m.params[std::size_t(t.position)];
        if (r.code != t.code) {
            errors.push_back(At(r) + ": the type byte needs format code " + std::to_string(t.code));
            // With the wrong code, the row's largest value refers to some other table, and a
            // second message about it would only mislead.
            continue;
        }
        // An entry with -1 in TypeBytes needs a code for which ListTableOfCode gives a table,
        // because the result is dereferenced here. A table of 16 names makes the wanted value 15.
        const int want = t.max >= 0 ? t.max : sizeOf(*ListTableOfCode(t.code)) - 1;
        if (r.max != want) {
            errors.push_back(At(r) + ": the type byte's largest value " + std::to_string(r.max) +
                             " differs from its type-name table (" + std::to_string(want) + ")");
        }
    }
    for (const TargetRow& t : m.targets) {
        // The source names the position so that a row can take its name; it must be
        // the one the unit's numbering gives.
        if (const int p = TargetToPos(t.target, m.model); p != t.position) {
            errors.push_back(t.origin.Text() + ": target " + std::to_string(t.target) +
                             " controls position " + std::to_string(p) + ", not " +
                             std::to_string(t.position));
        }
        if (t.name.empty()) {
            errors.push_back(t.origin.Text() + ": target " + std::to_string(t.target) +
                             " has no name");
        }
    }
}

void CheckTable(int table, const std::vector<std::string>& entries, const std::string& where,
                std::vector<std::string>& errors) {
    const std::string name = UiTableName(table);
    const int count = int(entries.size());
    if (count < UiTableMinEntries(table)) {
        errors.push_back(where + ": table " + name + " holds " + std::to_string(count) +
                         " entries, its readers need " + std::to_string(UiTableMinEntries(table)));
    }
    if (const auto it = ExactCounts().find(table);
        it != ExactCounts().end() && count != it->second) {
        errors.push_back(where + ": table " + name + " holds " + std::to_string(count) +
                         " entries, it needs exactly " + std::to_string(it->second));
    }
    // With 32768 entries the last index is 32767, the largest a signed 16-bit number can hold.
    if (count > 32768) errors.push_back(where + ": table " + name + " has too many entries");
    for (int i = 0; i < count; ++i) {
        const std::string& s = entries[std::size_t(i)];
        // This test comes first because the length below is measured after encoding: an accented
        // letter counts as one byte there, not as the two it takes in UTF-8.
        if (!EncodesInCp1252(s)) {
            errors.push_back(where + ": table " + name + " entry " + std::to_string(i) +
                             " does not encode in Windows-1252");
        } else if (Utf8ToCp1252(s).size() > 32767) {
            errors.push_back(where + ": table " + name + " entry " + std::to_string(i) +
                             " is longer than 32767 bytes");
        }
    }
}

} // namespace

void CheckSources(const Sources& sources, std::vector<std::string>& errors) {
    std::map<int, int> sizes;
    for (const auto& [t, entries] : sources.strings) {
        CheckTable(t, entries, sources.stringOrigins.at(t).Text(), errors);
        sizes[t] = int(entries.size());
    }
    for (const ModelSource& m : sources.models) {
        // k is added to the GT3 table numbers, so the parameter-name tables and the target-name
        // tables must each be numbered in the order GT3, GT5, GT6. Any model other than the first
        // two is taken as the third.
        const int k = m.model == FormatGT3 ? 0 : m.model == FormatGT5 ? 1 : 2;
        std::vector<std::string> params, targets;
        for (const auto& r : m.params) params.push_back(r.name);
        for (const auto& r : m.targets) targets.push_back(r.name);
        const std::string folder = "gt" + std::to_string(m.model) + "/";
        // These names come from the rows themselves and not from sources.strings, so they are
        // gathered into lists to pass through the same table checks.
        CheckTable(ParamNamesGT3 + k, params, folder + "params.txt", errors);
        CheckTable(TargetNamesGT3 + k, targets, folder + "targets.txt", errors);
        sizes[ParamNamesGT3 + k] = int(params.size());
        sizes[TargetNamesGT3 + k] = int(targets.size());
    }
    // A loop of its own, because sizes must be complete first. Run any earlier, a code that refers
    // to a table not yet entered would be checked as if that table were empty.
    for (const ModelSource& m : sources.models) CheckModel(m, sizes, errors);
}

} // namespace rw::gen
