#pragma once
// Checks the readable sources and turns them into the bytes of DO356.sys and DO356.ui.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ModelSource.h"

namespace rw::gen {

// Every fault of the sources that would make a file the program misreads, or let the
// editor send a value the unit does not take; each message names the row.
void CheckSources(const Sources& sources, std::vector<std::string>& errors);

struct ModelFiles {
    std::vector<uint8_t> sys;
    std::vector<uint8_t> ui;
};

// The two files of checked sources.
ModelFiles BuildModelFiles(const Sources& sources);

// Reads, checks and writes DO356.sys and DO356.ui into outDir; nothing is written
// when a fault is found.
bool Generate(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
              std::vector<std::string>& errors);

} // namespace rw::gen
