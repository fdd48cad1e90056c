/*
 * Turns the file-information values into record bytes and back. Writing goes from WriteFileInfo,
 * which stamps the values, through FileInfoRecord to the date or text encoder. Reading works on
 * the payload alone: the caller gives the position just after the type byte, and bad input gives 0
 * or an empty text. A date is two groups of five base-128 digits, the whole days and then the
 * fraction of a day in units of 2^-31.
 */
#include "patchdata/FileInfo.h"

#include "patchdata/Cp1252.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace rw {
namespace {

constexpr double kFractionScale = 2147483648.0; // 2^31
// The range of dates: years 100 to 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958466.0;

// Writes five digits, the most significant first: day 45000 becomes 00 00 02 5F 48.
void PutDigits(uint8_t* out, int64_t v) {
    int64_t place = 128LL * 128 * 128 * 128;
    for (int k = 0; k < 5; ++k, place /= 128) out[k] = static_cast<uint8_t>((v / place) & 0x7F);
}

// Folds five bytes as base-128 digits; false when the value leaves a signed 32-bit number.
bool FoldDigits(const uint8_t* in, int64_t& v) {
    v = 0;
    for (int k = 0; k < 5; ++k) {
        v = v * 128 + in[k];
        // Checked at every digit, so v stays small enough for the next multiplication. 07 7F 7F 7F
        // 7F is the largest value that passes; 08 00 00 00 00 fails.
        if (v > std::numeric_limits<int32_t>::max()) return false;
    }
    return true;
}

} // namespace

std::array<uint8_t, 10> EncodeDate7Bit(InfoDate date) {
    std::array<uint8_t, 10> out{};
    const double day = std::floor(date);
    // nearbyint rounds halves to even in the default rounding mode.
    const double fraction = std::nearbyint((date - day) * kFractionScale);
    PutDigits(out.data(), static_cast<int64_t>(day));
    // Noon is a fraction of 0.5, or 2^30, and goes out as 04 00 00 00 00.
    PutDigits(out.data() + 5, static_cast<int64_t>(fraction));
    return out;
}

std::vector<uint8_t> EncodeString7Bit(const std::string& text) {
    std::vector<uint8_t> out;
    for (uint8_t c : Utf8ToCp1252(text)) {
        if (c < 0x80) {
            out.push_back(c);
        } else {
            // The zero byte marks an escape for ReadInfoString. E9h goes out as 00 00 01 69; the
            // first digit is 0 for every 8-bit code.
            out.insert(out.end(),
                       {0x00, static_cast<uint8_t>(c >> 14), static_cast<uint8_t>((c >> 7) & 0x7F),
                        static_cast<uint8_t>(c & 0x7F)});
        }
    }
    return out;
}

InfoDate ReadInfoDate(std::span<const uint8_t> buffer, std::size_t p) {
    // p is compared first, because the unsigned subtraction would wrap if p lay past the end.
    if (p > buffer.size() || buffer.size() - p < 10) return 0;
    int64_t day = 0, fraction = 0;
    if (!FoldDigits(&buffer[p], day) || !FoldDigits(&buffer[p + 5], fraction)) return 0;
    const double date = static_cast<double>(day) + static_cast<double>(fraction) / kFractionScale;
    if (date < kFirstDate || date >= kLastDate) return 0;
    return date;
}

std::string ReadInfoString(std::span<const uint8_t> buffer, std::size_t p) {
    if (p > buffer.size() || buffer.size() - p < 4) return {};
    const auto length = static_cast<int32_t>(
        static_cast<uint32_t>(buffer[p]) | static_cast<uint32_t>(buffer[p + 1]) << 8 |
        static_cast<uint32_t>(buffer[p + 2]) << 16 | static_cast<uint32_t>(buffer[p + 3]) << 24);
    // The length is read as signed, so one with its top bit set is negative and ends here, before
    // the cast to an unsigned size.
    if (length <= 0) return {};
    const std::size_t first = p + 4;
    if (buffer.size() - first < static_cast<std::size_t>(length)) return {};
    const auto raw = buffer.subspan(first, static_cast<std::size_t>(length));

    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != 0x00) {
            AppendUtf8(out, Cp1252ToUnicode(raw[i]));
            continue;
        }
        // An escape needs its marker and three digits, so a text cut inside one is refused whole,
        // not returned in part.
        if (raw.size() - i < 4) return {};
        const uint32_t code = raw[i + 1] * 16384u + raw[i + 2] * 128u + raw[i + 3];
        if (code > 255) return {};
        AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(code)));
        // Skips the three digits; the loop's own step passes the marker.
        i += 3;
    }
    return out;
}

// t indexes both arrays of info, so it must be 0 to 4.
std::vector<uint8_t> FileInfoRecord(const SysInfo& info, int t) {
    std::vector<uint8_t> r{0xF0, 0x00, 0x00, 0x00, 0x1B, 0x12, static_cast<uint8_t>(t)};
    if (IsDateRecord(t)) {
        const auto d = EncodeDate7Bit(info.dates[t]);
        r.insert(r.end(), d.begin(), d.end());
    } else {
        const auto text = EncodeString7Bit(info.texts[t]);
        // The length counts encoded bytes, not characters: a lone E9h counts as 4.
        const auto n = static_cast<uint32_t>(text.size());
        r.insert(r.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)});
        r.insert(r.end(), text.begin(), text.end());
    }
    r.push_back(0xF7);
    return r;
}

void WriteFileInfo(SysInfo& info, std::vector<uint8_t>& out, bool setCreator, InfoDate now,
                   const std::string& userName) {
    // Without setCreator the creation date and name go out as info already holds them.
    if (setCreator) {
        info.dates[InfoCreatedOn] = now;
        info.texts[InfoCreatedBy] = userName;
    }
    info.dates[InfoLastSavedOn] = now;
    info.texts[InfoLastSavedBy] = userName;
    // Records are written in index order, so dates and texts alternate until the free text closes
    // the list.
    for (int t = 0; t < 5; ++t) {
        const auto r = FileInfoRecord(info, t);
        out.insert(out.end(), r.begin(), r.end());
    }
}

} // namespace rw
