#pragma once
// The conversion problem bits a patch record collects, and the report text made of them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// One bit per kind of loss; a converter ORs them into cPatch::ErrorFlags and never
// clears one.
namespace ConversionBit {
constexpr int32_t FbSgAndTr = 0x1;
constexpr int32_t ExtOdDsAndOd = 0x2;
constexpr int32_t CustomOd = 0x4;
constexpr int32_t CustomPre = 0x8;
constexpr int32_t DelayReverseOrSos = 0x10;
constexpr int32_t AssignTarget = 0x20;
constexpr int32_t AssignSource = 0x40;
constexpr int32_t IPdlTrigger = 0x80;
constexpr int32_t ModAndPan = 0x100;
constexpr int32_t AcAndSfx = 0x200;
constexpr int32_t CsLmAndSfx = 0x400;
constexpr int32_t NoAssignForExp = 0x800;
constexpr int32_t IPdl = 0x1000;
constexpr int32_t WPdl = 0x2000;
constexpr int32_t CsLmAndFbSg = 0x4000;
constexpr int32_t CsLmAndTr = 0x8000;
constexpr int32_t CsLmAndAc = 0x10000;
constexpr int32_t AcAndTr = 0x20000;
constexpr int32_t AcAndFbSg = 0x40000;
constexpr int32_t Pb = 0x80000;
constexpr int32_t ExpPdlSw = 0x100000;
constexpr int32_t ModType = 0x200000;
constexpr int32_t SfxType = 0x400000;
constexpr int32_t BpmRates = 0x800000;
constexpr int32_t TrAndPan = 0x1000000;
constexpr int32_t AcAndMod = 0x2000000;
constexpr int32_t PanAndSfx = 0x4000000;
} // namespace ConversionBit

constexpr int ConversionBitCount = 27;

// The message of each known bit, in rising bit order, one line each with CR LF; the
// empty text when no known bit is set.
std::string ConversionErrorText(int32_t flags);

// Appends text and CR LF to a report buffer, one Windows-1252 byte per character,
// written from the buffer's last byte on so that the buffer still ends in one byte
// beyond the text. An empty buffer is taken as the single byte 0.
void AppendReportLine(std::vector<uint8_t>& buffer, std::string_view text);

} // namespace rw
