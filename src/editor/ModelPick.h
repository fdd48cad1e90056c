#pragma once
// The pick of one of three values by the unit model, for the editor's pages that
// address the three models' records side by side.

#include "patchdata/Models.h"

namespace rw {

inline int ByModel(int model, int gt3, int gt5, int gt6) {
    return model == FormatGT3 ? gt3 : model == FormatGT5 ? gt5 : gt6;
}

} // namespace rw
