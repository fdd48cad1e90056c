/*
 * Turns bytes of a set's system data into the texts the viewers show. The callers pass a function
 * that returns byte i, and small helpers turn one byte into a value, a table entry or a note, with
 * the absent mark tested first. Scale and phrase numbers out of range give no result at all, which
 * differs from a valid number whose bytes are absent.
 */
#include "librarian/SystemDataText.h"

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/SysData.h"
#include "patchdata/ValueText.h"

namespace rw {

namespace {

// The viewers apply the format codes with the GT-3's tables, whatever the set's model.
constexpr int ViewerUnit = FormatGT3;

std::string Formatted(uint8_t b, int code) {
    if (b == SysDataAbsent) return AbsentText;
    return ValueText(b, std::nullopt, ViewerUnit, code);
}

std::string ListEntry(uint8_t b, int table) {
    if (b == SysDataAbsent) return AbsentText;
    // A byte the table has no entry for shows its number with a question mark, so 200 would read
    // "200?".
    return ModelData().Entry(table, b).value_or(std::to_string(b) + "?");
}

std::string Note(uint8_t b, int offset) {
    if (b == SysDataAbsent) return AbsentText;
    return NoteText(b, offset).value_or("?");
}

} // namespace

std::array<GlobalRow, GlobalRows> GlobalsRows(int model, const SysDataView& sys) {
    // The model changes the first row's label and table and whether the last row is shown. The
    // array keeps its six rows for all models, so the window can match them by index.
    const bool gt6 = model == FormatGT6;
    return {{
        {gt6 ? "Output select" : "Your setting",
         ListEntry(sys(1), gt6 ? OutputSelectNames : YourSettingNames), true},
        {"Low Eq", Formatted(sys(2), 6), true},
        {"High Eq", Formatted(sys(3), 6), true},
        {"NS Threshold", Formatted(sys(4), 6), true},
        {"Reverb Level", Formatted(sys(5), 9), true},
        {"SP On/Off", Formatted(sys(6), 58), model == FormatGT5},
    }};
}

std::string NoGlobalsText(int model, const SysDataView& sys) {
    const int last = model == FormatGT5 ? 6 : 5; // only the GT-5 shows byte 6
    // One present byte is enough to drop the note.
    for (int i = 1; i <= last; ++i)
        if (sys(i) != SysDataAbsent) return {};
    return "This set holds no global settings.";
}

std::optional<std::array<std::string, ScaleNotes>> ScaleTexts(int n, const SysDataView& sys) {
    if (n < 0 || n >= sysdata::ScaleCount) return std::nullopt;
    std::array<std::string, ScaleNotes> out;
    for (int k = 0; k < ScaleNotes; ++k)
        out[std::size_t(k)] = Note(sys(sysdata::ScaleFirst + sysdata::ScaleBytes * n + k), k);
    return out;
}

std::optional<std::array<std::string, PhraseKeys * PhraseRowsShown>>
PhraseTexts(int n, int v, const SysDataView& sys) {
    // v may be 8 at most: row 7 then reads offset 15, the last of a key's 16 steps, and a larger v
    // would run into the next key's bytes.
    if (n < 0 || n >= sysdata::PhraseCount || v < 0 || v > PhraseFirstStepLast) return std::nullopt;
    std::array<std::string, PhraseKeys * PhraseRowsShown> out;
    // For key i = 2, v = 3 and row j = 4 the byte is 32 + 3 + 4 = 39 past the phrase's start, and
    // its text goes to cell 4 + 8 * 2 = 20.
    for (int i = 0; i < PhraseKeys; ++i)
        for (int j = 0; j < PhraseRowsShown; ++j)
            out[std::size_t(j + PhraseRowsShown * i)] =
                Note(sys(sysdata::PhraseFirst + sysdata::PhraseBytes * n + 16 * i + v + j), i);
    return out;
}

std::string ScaleTitle(int n) {
    return "Scale " + std::to_string(n + 1);
}

std::string PhraseTitle(int n) {
    return "Phrase Number " + std::to_string(n + 1);
}

} // namespace rw
