#pragma once
// The patch the editor tools show: the init patch of a model's first preset slot, held
// by an owner that keeps whatever the editor writes back.

#include "editor/PatchOwner.h"
#include "patchdata/ModelData.h"
#include "patchdata/cPatch.h"

namespace rw {

class SampleOwner : public PatchOwner {
  public:
    explicit SampleOwner(int model) {
        patch.PatchFormat(int16_t(model));
        const PresetRange presets = PresetSlots(model);
        for (int i = 0; i < PatchDataSize; ++i)
            patch.Data(i, ModelData().PresetByte(model, presets.firstBank, 0, i).value_or(0));
    }
    cPatch patch;
    uint8_t Data(int i) const override { return patch.Data(i); }
    void Data(int i, uint8_t b) override { patch.Data(i, b); }
    bool SaveStatus() const override { return false; }
    void SaveStatus(bool) override {}
    void ReSendData() override {}
};

} // namespace rw
