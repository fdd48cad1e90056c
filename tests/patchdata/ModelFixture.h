#pragma once
// The model data files the generator writes from tests/fixtures/modeldata, loaded
// into the program-wide tables for tests that read them.

#include <filesystem>

#include "patchdata/ModelData.h"

inline std::filesystem::path ModelFixture() {
    return RIGWRIGHT_MODEL_FIXTURE;
}

inline bool LoadFixture() {
    return bool(rw::LoadSysFiles(ModelFixture()));
}
