#pragma once
// Names for a model's patch positions, made from its parameter table, and the C++ header
// that gives them to the code (rw::Gt3, rw::Gt5, rw::Gt6). A name is the block's name
// from its block line and the parameter's caption ("[Rvb]" and "Type" make RvbType).
// In a block whose type byte lists its effect types in the remark ("CS LM AC ..."), a
// row whose remark starts with one of them is named by that type instead (CsLevel,
// LmLevel). Where two rows would share a name, the remark's words after the type tell
// them apart (HrVoice1Level, HrVoice2Level); a row whose remark reads "lower seven bits
// of N" takes row N's remark. A row whose remark starts "block switch" is the block's
// Switch; reserved rows have no name. A run names its first position and its Length, a
// block of repeats the positions of its first copy and its Stride and Count.

#include <filesystem>
#include <string>
#include <vector>

#include "ModelSource.h"

namespace rw::gen {

struct PositionName {
    std::string name;
    int value;
    int block; // the block line it comes under, -1 for none
};

// The names of one model in position order; a name that would not be unique in the
// model or is no C++ identifier is an error that names its rows.
std::vector<PositionName> PositionNames(const ModelSource& model, std::vector<std::string>& errors);

// The header text: namespace rw::GtN with a constexpr int per name, under the block
// headings.
std::string PositionHeader(const ModelSource& model, const std::vector<PositionName>& names);

// Reads the parameter tables below dataDir and writes GT3Positions.h, GT5Positions.h and
// GT6Positions.h into outDir, each only when its text changed; nothing is written when a
// fault is found.
bool GeneratePositionHeaders(const std::filesystem::path& dataDir,
                             const std::filesystem::path& outDir, std::vector<std::string>& errors);

} // namespace rw::gen
