#pragma once
// What the system data viewers show, as texts: the global settings of a set in its
// model's rows, a user harmonist scale and eight steps of a user auto-riff phrase.
// A byte the set does not hold (FFh) shows "-", so a set without system data shows
// no made-up values; a scale or phrase number the set has no room for shows nothing.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace rw {

// Byte i of a set's system data image (1 to 2360).
using SysDataView = std::function<uint8_t(int)>;

constexpr const char* AbsentText = "-";

struct GlobalRow {
    std::string label;
    std::string value;
    bool shown;
};
constexpr int GlobalRows = 6;
// "Your setting" (or "Output select" on the GT-6), Low Eq, High Eq, NS Threshold,
// Reverb Level, and SP On/Off, which only the GT-5 shows.
std::array<GlobalRow, GlobalRows> GlobalsRows(int model, const SysDataView& sys);
// What the globals window says under its rows when the set holds none of the global
// settings its model shows; empty when it holds any.
std::string NoGlobalsText(int model, const SysDataView& sys);

constexpr int ScaleNotes = 12;
constexpr int PhraseKeys = 12;
constexpr int PhraseRowsShown = 8;
constexpr int PhraseFirstStepLast = 8; // the scroll range: steps 1-8 to 9-16

// The output note of each input note C to B of user scale n (0 to 28).
std::optional<std::array<std::string, ScaleNotes>> ScaleTexts(int n, const SysDataView& sys);
// Steps v + 1 to v + 8 of every key of user phrase n (0 to 9): cell (key i, row j) at
// j + 8i.
std::optional<std::array<std::string, PhraseKeys * PhraseRowsShown>>
PhraseTexts(int n, int v, const SysDataView& sys);

std::string ScaleTitle(int n);
std::string PhraseTitle(int n);

} // namespace rw
