/*
 * Packs the sources into the two binary model files and writes them to the output directory.
 * Generate reads and checks first, and builds both files in memory before it touches the disk. The
 * bytes are appended one section after another, so the order of the calls in BuildModelFiles is
 * the file layout and must match what the reader of the files expects.
 */
#include <fstream>

#include "ModelBuild.h"
#include "patchdata/Cp1252.h"
#include "patchdata/Models.h"
#include "patchdata/cPatch.h"

namespace rw::gen {
namespace {

// Low byte first; -1 is stored as FF FF, and bits above the sixteenth are dropped.
void PutInt16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The name of a preset slot's init patch: plainly not a factory sound, and telling
// which slot it stands in ("Init 36-1"; on the GT-5 group, bank and number).
std::string InitName(int model, int bank, int num) {
    // Five banks make a group here: bank 7 with num 2 gives "Init 2-3-3".
    if (model == FormatGT5) {
        return "Init " + std::to_string(bank / 5 + 1) + "-" + std::to_string(bank % 5 + 1) + "-" +
               std::to_string(num + 1);
    }
    return "Init " + std::to_string(bank + 1) + "-" + std::to_string(num + 1);
}

// Every preset slot holds the model's init patch under its own name.
void PutPresets(std::vector<uint8_t>& out, const ModelSource& m) {
    const PresetRange r = PresetSlots(m.model);
    const NameField field = PatchNameField(m.model);
    std::vector<uint8_t> block(std::size_t(r.Size()));
    for (int num = 0; num < r.numbers; ++num) {
        for (int b = 0; b < r.banks; ++b) {
            std::vector<uint8_t> patch;
            // patch is indexed by position, which holds because params has one row per position in
            // order.
            for (const ParamRow& row : m.params) patch.push_back(static_cast<uint8_t>(row.init));
            std::string name = InitName(m.model, r.firstBank + b, num);
            // Pads a short name with spaces and cuts a long one, so the loop below fills the name
            // field exactly.
            name.resize(std::size_t(field.length), ' ');
            for (int i = 0; i < field.length; ++i)
                patch[std::size_t(field.start + i)] = uint8_t(name[i]);
            for (int p = 0; p < r.positions; ++p) {
                // The bytes are grouped by position, then number, then bank, not patch by patch.
                // With 2 numbers and 3 banks, position 1 of number 1 in bank 2 goes to (1 * 2 + 1)
                // * 3 + 2 = 11.
                block[(std::size_t(p) * r.numbers + num) * r.banks + b] = patch[std::size_t(p)];
            }
        }
    }
    out.insert(out.end(), block.begin(), block.end());
}

void PutTable(std::vector<uint8_t>& out, const std::vector<std::string>& entries) {
    // The table starts with its highest index, not its size, so an empty table starts with -1.
    PutInt16(out, int(entries.size()) - 1);
    for (const auto& s : entries) {
        const auto bytes = Utf8ToCp1252(s);
        // The length is taken after the conversion, as a character of several UTF-8 bytes may
        // become a single byte.
        PutInt16(out, int(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The bytes go to a neighbouring file that is renamed once it is complete, so a failed write
    // leaves the earlier file as it was. The inner block closes the stream before the rename,
    // which Windows needs.
    const auto temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace

ModelFiles BuildModelFiles(const Sources& s) {
    const ModelSource &gt3 = s.models[0], &gt5 = s.models[1], &gt6 = s.models[2];
    ModelFiles f;
    PutInt16(f.sys, ModelFileVersion);
    // The bytes added by resize are zero.
    f.sys.resize(f.sys.size() + SysReserved1Size);
    PutPresets(f.sys, gt3);
    f.sys.resize(f.sys.size() + SysReserved2Size);
    PutPresets(f.sys, gt5);
    f.sys.resize(f.sys.size() + SysReserved3Size);
    PutPresets(f.sys, gt6);
    for (const ModelSource* m : {&gt3, &gt5, &gt6}) {
        for (const auto& r : m->params) f.sys.push_back(static_cast<uint8_t>(r.code));
        for (const auto& r : m->params) PutInt16(f.sys, r.max);
    }

    PutInt16(f.ui, ModelFileVersion);
    for (int t = 0; t < UiTableCount; ++t) {
        std::vector<std::string> entries;
        if (t >= ParamNamesGT3 && t <= ParamNamesGT6) {
            for (const auto& r : s.models[std::size_t(t - ParamNamesGT3)].params)
                entries.push_back(r.name);
        } else if (t >= TargetNamesGT3 && t <= TargetNamesGT6) {
            for (const auto& r : s.models[std::size_t(t - TargetNamesGT3)].targets)
                entries.push_back(r.name);
        } else {
            entries = s.strings.at(t);
        }
        PutTable(f.ui, entries);
    }
    return f;
}

bool Generate(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
              std::vector<std::string>& errors) {
    const Sources sources = ReadSources(dataDir, errors);
    if (errors.empty()) CheckSources(sources, errors);
    if (!errors.empty()) return false;
    const ModelFiles files = BuildModelFiles(sources);
    std::error_code ec;
    // A failure here is not looked at; it shows when WriteFile cannot open its file.
    std::filesystem::create_directories(outDir, ec);
    if (!WriteFile(outDir / "DO356.sys", files.sys) || !WriteFile(outDir / "DO356.ui", files.ui)) {
        errors.push_back("cannot write the model data files into " + outDir.string());
        return false;
    }
    return true;
}

} // namespace rw::gen
