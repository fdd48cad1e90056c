/*
 * Turns a record's problem bits into readable lines and appends lines to a byte buffer that keeps
 * a closing 0. The two functions are independent of each other.
 */
#include "conversion/ConversionErrors.h"

#include "patchdata/Cp1252.h"

#include <algorithm>
#include <array>

namespace rw {

namespace {

// The index is the bit's position, so the order must follow ConversionBit: AssignTarget is 0x20,
// bit 5, the sixth message. A new bit needs its message here and a higher ConversionBitCount; a
// missing entry would be a null pointer.
constexpr std::array<const char*, ConversionBitCount> Messages = {
    "FB/SG and TR together -> only FB/SG selected",
    "EXT OD/DS and OD together -> only OD selected",
    "Custom OD setting -> Natural OD",
    "Custom PRE setting -> JC-120",
    "DD reverse or sound-on-sound -> single",
    "One or more assign targets not supported",
    "One or more assign sources not supported",
    "I-PDL trig source not supported",
    "MOD and PAN together -> only MOD selected",
    "AC and SFX together -> only SFX selected",
    "CS/LM and SFX together -> only SFX selected",
    "Not enough assigns for EXP PDL target",
    "I-PDL not supported",
    "W-PDL not supported",
    "CS/LM & FB/SG together not supported -> only FB/SG selected",
    "CS/LM & TR together not supported -> only TR selected",
    "CS/LM & AC together not supported -> only AC selected",
    "AC & TR together not supported -> only TR selected",
    "AC & FB/SG together not supported -> only FB/SG selected",
    "PB not supported",
    "EXP PDL SW not supported",
    "MOD type not supported",
    "SFX type not supported",
    "BPM rates not supported",
    "TR and PAN together -> only PAN selected",
    "AC and MOD together -> only MOD selected",
    "PAN and SFX together -> only SFX selected",
};

} // namespace

std::string ConversionErrorText(int32_t flags) {
    std::string text;
    for (int bit = 0; bit < ConversionBitCount; ++bit) {
        // Flags 0x21 give two lines, for bits 0 and 5; bits from 27 up are ignored.
        if (flags & (int32_t{1} << bit)) {
            text += Messages[bit];
            text += "\r\n";
        }
    }
    return text;
}

void AppendReportLine(std::vector<uint8_t>& buffer, std::string_view text) {
    // Without this byte, the size minus one below would wrap around.
    if (buffer.empty()) buffer.push_back(0);
    std::vector<uint8_t> line = Utf8ToCp1252(text);
    line.push_back('\r');
    line.push_back('\n');
    // The old last byte is overwritten by the first character; the new last byte is 0.
    const std::size_t at = buffer.size() - 1;
    // Adding "AB" to a lone 0 makes five bytes: four of text at 0 to 3, then the 0 where the next
    // line starts.
    buffer.resize(buffer.size() + line.size(), 0);
    std::copy(line.begin(), line.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace rw
