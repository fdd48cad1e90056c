#pragma once
// The five file-information records every saved set begins with: created on and
// by, last saved on and by, and a free text. They travel as System Exclusive
// messages a unit ignores: F0 00 00 00 1B 12 t payload F7, no checksum.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rw {

// A date is the usual automation date: days since 30 December 1899 00:00, with the
// time of day as the fraction. 0 is "never set".
using InfoDate = double;

enum SysInfoIndex : int {
    InfoCreatedOn = 0,
    InfoCreatedBy = 1,
    InfoLastSavedOn = 2,
    InfoLastSavedBy = 3,
    InfoOther = 4,
};

constexpr bool IsDateRecord(int t) {
    return t == InfoCreatedOn || t == InfoLastSavedOn;
}

// The five values; dates live at 0 and 2, texts (UTF-8) at 1, 3 and 4.
struct SysInfo {
    std::array<InfoDate, 5> dates{};
    std::array<std::string, 5> texts{};

    bool operator==(const SysInfo&) const = default;
};

std::array<uint8_t, 10> EncodeDate7Bit(InfoDate date);

// The encoded text: a character below 128 as itself, any other as 00h and three
// 7-bit digits of its Windows-1252 code. A character outside the code page is "?".
std::vector<uint8_t> EncodeString7Bit(const std::string& text);

// The date payload at p; the date 0 when it is short, overflows or is no date.
InfoDate ReadInfoDate(std::span<const uint8_t> buffer, std::size_t p);

// The text payload (length and text) at p; empty when it runs past the buffer or
// holds a bad escape.
std::string ReadInfoString(std::span<const uint8_t> buffer, std::size_t p);

// One whole record of type t for the value held in info.
std::vector<uint8_t> FileInfoRecord(const SysInfo& info, int t);

// Stamps the save (and, with setCreator, the creation) with now and the user name,
// then appends the five records to out.
void WriteFileInfo(SysInfo& info, std::vector<uint8_t>& out, bool setCreator, InfoDate now,
                   const std::string& userName);

} // namespace rw
