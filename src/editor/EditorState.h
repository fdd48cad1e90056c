/*
 * Holds the editor window's working state as plain fields with starting values, shared by the type
 * row, the page builds and the live sending. PageCode says which page is shown and WorkData holds
 * the patch bytes being edited.
 */
#pragma once
// The fields of the editor window, by the names every part of the editor uses.

#include "patchdata/Models.h"

#include <array>
#include <cstdint>

namespace rw {

class PatchOwner;
class cPatch;

struct TwipPoint32 {
    int32_t x = 0;
    int32_t y = 0;
};

struct EditorState {
    std::array<uint8_t, PatchDataSize> WorkData{};
    int32_t CurBlockAddr = 0;
    const cPatch* SourcePatch = nullptr;
    PatchOwner* SourceForm = nullptr;
    int16_t AssignNo = 0;
    int16_t PatchFormat = 0;
    int16_t WideLabels = 0;
    std::array<TwipPoint32, 4> CurvePts{};
    int32_t CurveH = 0;
    int32_t CurveW = 0;
    bool Updating = false;
    bool NameBusy = false;
    int16_t TargetCode = 0, TargetKind = 0, TargetOffset = 0, WavePedal = 0, TargetFirst = 0,
            TargetLast = 0;
    std::array<uint8_t, 4> CurTypes{};
    bool SavedStatus = false;
    int16_t CurFx = -1;
    int16_t PageCode = 0;
    std::array<int16_t, 15> FxOn{};
    std::array<int16_t, 15> FxOnOffPos{};
    int32_t BaseAddr = 0;
    int16_t EditKnob = 13;
    // The type row moves this between 0 and the model's ScrolledOffset.
    int16_t SubFxOffset = 0;
    // Starts at -1, no family, so the first real family counts as a change and lays out the row.
    int16_t SubFxStyle = -1;
};

} // namespace rw
