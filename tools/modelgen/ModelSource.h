#pragma once
// The readable sources of the model data: per model a parameter table (a row per
// patch position) and an assign target table, and a file per remaining string table.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "patchdata/ModelData.h"

namespace rw::gen {

// Where a value came from, for messages that name the row.
struct Origin {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

// Where a row's position stands among the positions one source row gives: a run "a-b"
// (stride 1) or repeats "first:stride x count"; a plain row is the first of one.
struct RowSpan {
    int first = -1; // the position of the first of them
    int index = 1;  // 1 for the first
    int count = 1;
    int stride = 1;
};

struct ParamRow {
    int position = -1;
    std::string name; // UTF-8, options after "!"
    int code = 0;
    int max = 0;
    int init = 0; // the byte of the init patches in the preset slots
    Origin origin;
    // What only the position names read: the row's name before {n} and {i} are counted,
    // its remark, its span and the block it stands in (an index into blocks, -1 before
    // the first block line).
    std::string pattern;
    std::string remark;
    RowSpan span;
    int block = -1;
};

// A block line "[Name] heading": the rows after it, up to the next one, are the block's.
struct BlockLine {
    std::string name;
    std::string heading;
    Origin origin;
};

struct TargetRow {
    int target = -1;
    int position = 0; // the data position it controls, as the source gives it
    std::string name;
    Origin origin;
};

struct ModelSource {
    int model = 0;
    std::vector<ParamRow> params;   // by position once complete
    std::vector<TargetRow> targets; // by target number once complete
    std::vector<BlockLine> blocks;  // in the order of the source
};

struct Sources {
    std::array<ModelSource, 3> models; // GT-3, GT-5, GT-6
    // The string tables read from their own files; tables 6 to 8 and 66 to 68 are
    // made from the model tables.
    std::map<int, std::vector<std::string>> strings;
    std::map<int, Origin> stringOrigins;
};

// Reads the sources below dir; every fault found is appended to errors.
Sources ReadSources(const std::filesystem::path& dir, std::vector<std::string>& errors);

// The caption of a parameter name: the text before its first "!".
std::string Caption(const std::string& name);

} // namespace rw::gen
