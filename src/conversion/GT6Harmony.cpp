/*
 * Fits the GT-6 harmonist to the GT-5 voice modes: with both below 4 FX2 becomes the pitch
 * shifter, otherwise a voice whose mode is not 4 is dropped. It edits values in the patch, so the
 * FX2 type and both voices must be written first.
 */
#include "conversion/GT6Harmony.h"

#include "positions/GT6Positions.h"

namespace rw {

namespace {

constexpr uint8_t Fx2Hr = 2;
constexpr uint8_t Fx2Ps = 3;
constexpr uint8_t PsMono = 3;

} // namespace

void FitGT6Harmonist(cPatch& p, uint8_t voice1, uint8_t voice2) {
    if (p.Data(Gt6::Fx2Type) == Fx2Hr && voice1 < 4 && voice2 < 4) p.Data(Gt6::Fx2Type, Fx2Ps);
    if (p.Data(Gt6::Ps1Mode) > PsMono) p.Data(Gt6::Ps1Mode, PsMono);
    if (p.Data(Gt6::Ps2Mode) > PsMono) p.Data(Gt6::Ps2Mode, PsMono);
    // Voice 2 is the one to keep, so it moves into voice 1's place.
    if (p.Data(Gt6::Fx2Type) == Fx2Hr && voice1 != 4) {
        p.Data(Gt6::HrVoice, 0);
        p.Data(Gt6::HrVoice1Harmony, p.Data(Gt6::HrVoice2Harmony));
        p.Data(Gt6::HrVoice1PreDelay, p.Data(Gt6::HrVoice2PreDelay));
        p.Data(Gt6::HrVoice1PreDelayLow, p.Data(Gt6::HrVoice2PreDelayLow));
        p.Data(Gt6::HrVoice1Level, p.Data(Gt6::HrVoice2Level));
    }
    if (p.Data(Gt6::Fx2Type) == Fx2Hr && voice2 != 4) p.Data(Gt6::HrVoice, 0);
}

} // namespace rw
