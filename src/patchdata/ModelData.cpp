/*
 * Loads the two data files into one shared set of tables and answers bounds-checked lookups in it.
 * LoadSysFiles checks that the files exist, reads them and hands their bytes to ParseSysFiles,
 * which fills a local set and moves it into the shared one only after the last check has passed.
 * Until a load succeeds the shared tables are empty, so Entry and PresetByte return nothing.
 * Callers outside get the tables through a const reference.
 */
#include "patchdata/ModelData.h"

#include <fstream>

#include "patchdata/Cp1252.h"
#include "patchdata/Models.h"

namespace rw {
namespace {

// The one writable way to the shared tables, which are built on the first call. LoadSysFiles
// passes them on to be filled; ModelData exposes them as const.
ModelTables& Tables() {
    static ModelTables tables;
    return tables;
}

// Little-endian reads that refuse to run past the end.
class ByteReader {
  public:
    // pos refers to the caller's variable: each successful read moves it and a failed read leaves
    // it alone. Two readers on one variable therefore share their place.
    ByteReader(std::span<const uint8_t> bytes, std::size_t& pos) : bytes_(bytes), pos_(pos) {}

    // The first test keeps the unsigned subtraction from wrapping, and subtracting instead of
    // adding n to pos_ avoids an overflow for a large n.
    bool Has(std::size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }

    std::optional<int16_t> Int16() {
        if (!Has(2)) return std::nullopt;
        auto v = static_cast<int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }

    std::optional<std::span<const uint8_t>> Bytes(std::size_t n) {
        if (!Has(n)) return std::nullopt;
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t& pos_;
};

// The result is dereferenced without a test, as in ReadMaxima and ReadPresets, so these three may
// run only after ParseSysFiles has confirmed the exact file size.
template <std::size_t N> void ReadFormats(ByteReader& r, std::array<uint8_t, N>& out) {
    auto s = *r.Bytes(N);
    std::copy(s.begin(), s.end(), out.begin());
}

template <std::size_t N> void ReadMaxima(ByteReader& r, std::array<int16_t, N>& out) {
    for (auto& v : out) v = *r.Int16();
}

std::vector<uint8_t> ReadPresets(ByteReader& r, int model) {
    auto s = *r.Bytes(PresetSlots(model).Size());
    return {s.begin(), s.end()};
}

LoadResult Fail(LoadFailure f) {
    switch (f) {
    case LoadFailure::SysMissing:
        return {f, "Unable to open DO356.sys file"};
    case LoadFailure::UiMissing:
        return {f, "Unable to open DO356.ui file"};
    case LoadFailure::SysWrongVersion:
        return {f, "DO356.sys file is wrong version"};
    case LoadFailure::UiWrongVersion:
        return {f, "DO356.ui file is wrong version"};
    case LoadFailure::SysDamaged:
        return {f, "DO356.sys file is damaged"};
    case LoadFailure::UiDamaged:
        return {f, "DO356.ui file is damaged"};
    case LoadFailure::None:
        break;
    }
    // None ends up here as a default result, which converts to true, meaning success.
    return {};
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    // Opening at the end makes tellg return the file size. An empty file yields an empty vector,
    // not a failure, and the parser then reports it as damaged.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool IsFile(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// The fields are first bank, banks, numbers and positions. The GT-3 has banks 35 to 84, and 50 * 4
// * 374 = 74800 bytes of presets, the amount ReadPresets takes from the file.
PresetRange PresetSlots(int model) {
    switch (model) {
    case FormatGT3:
        return {35, 50, 4, 374};
    case FormatGT5:
        return {20, 30, 5, 353};
    case FormatGT6:
        return {35, 50, 4, 394};
    default:
        return {0, 0, 0, 0};
    }
}

int LastPosition(int model) {
    switch (model) {
    case FormatGT3:
        return 373;
    case FormatGT5:
        return 352;
    case FormatGT6:
        return 393;
    default:
        return -1;
    }
}

std::optional<std::string> ModelTables::Entry(int table, int64_t i) const {
    if (table < 0 || table >= UiTableCount) return std::nullopt;
    const auto& t = strings[table];
    // The index is compared as a signed 64-bit value before the cast, so a negative one is refused
    // instead of wrapping to a huge index.
    if (i < 0 || i >= static_cast<int64_t>(t.size())) return std::nullopt;
    return t[static_cast<std::size_t>(i)];
}

std::span<const uint8_t> ModelTables::ParamFormat(int model) const {
    switch (model) {
    case FormatGT3:
        return ParamFormatGT3;
    case FormatGT5:
        return ParamFormatGT5;
    case FormatGT6:
        return ParamFormatGT6;
    default:
        return {};
    }
}

std::span<const int16_t> ModelTables::ParamMax(int model) const {
    switch (model) {
    case FormatGT3:
        return ParamMaxGT3;
    case FormatGT5:
        return ParamMaxGT5;
    case FormatGT6:
        return ParamMaxGT6;
    default:
        return {};
    }
}

const std::vector<uint8_t>& ModelTables::PresetPatches(int model) const {
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::vector<uint8_t> none;
    switch (model) {
    case FormatGT3:
        return PresetPatchesGT3;
    case FormatGT5:
        return PresetPatchesGT5;
    case FormatGT6:
        return PresetPatchesGT6;
    default:
        return none;
    }
}

std::optional<uint8_t> ModelTables::PresetByte(int model, int bank, int num, int position) const {
    const PresetRange r = PresetSlots(model);
    const auto& presets = PresetPatches(model);
    const int b = bank - r.firstBank;
    if (b < 0 || b >= r.banks || num < 0 || num >= r.numbers || position < 0 ||
        position >= r.positions) {
        return std::nullopt;
    }
    // GT-3 bank 36, number 2, position 1 gives b = 1 and (1 * 4 + 2) * 50 + 1 = 301. The size test
    // below also covers tables that have not been loaded.
    const std::size_t at = (std::size_t(position) * r.numbers + num) * r.banks + b;
    if (at >= presets.size()) return std::nullopt;
    return presets[at];
}

const ModelTables& ModelData() {
    return Tables();
}

bool ReadStringTable(std::span<const uint8_t> bytes, std::size_t& pos,
                     std::vector<std::string>& table) {
    // Reading goes through a copy of the position and a local vector, so a failure halfway leaves
    // both of the caller's objects untouched.
    std::size_t p = pos;
    ByteReader r(bytes, p);
    // The upper bound is inclusive: 0 means one string and 2 means three, so a table read here is
    // never empty.
    const auto upper = r.Int16();
    if (!upper || *upper < 0) return false;
    std::vector<std::string> read;
    read.reserve(std::size_t(*upper) + 1);
    for (int i = 0; i <= *upper; ++i) {
        const auto length = r.Int16();
        if (!length) return false;
        // The length is a 16-bit count of bytes.
        const auto text = r.Bytes(static_cast<uint16_t>(*length));
        if (!text) return false;
        read.push_back(Cp1252ToUtf8(*text));
    }
    table = std::move(read);
    pos = p;
    return true;
}

LoadResult ParseSysFiles(std::span<const uint8_t> sys, std::span<const uint8_t> ui,
                         ModelTables& tables) {
    ModelTables t;
    std::size_t pos = 0;
    ByteReader s(sys, pos);
    const auto sysVersion = s.Int16();
    if (!sysVersion) return Fail(LoadFailure::SysDamaged);
    // The version is tested before the size, so a file of another version and length is reported
    // as wrong version, not as damaged.
    if (*sysVersion != ModelFileVersion) return Fail(LoadFailure::SysWrongVersion);
    // 2 + 5361 + 74800 + 7539 + 52950 + 7964 + 78800 + 1122 + 1059 + 1182 = 230779. The unchecked
    // reads below rely on this match; a change to a block size must change the constant too.
    if (sys.size() != std::size_t(SysFileSize)) return Fail(LoadFailure::SysDamaged);
    // The result is dropped on purpose: the call only moves pos past the reserved bytes.
    s.Bytes(SysReserved1Size);
    t.PresetPatchesGT3 = ReadPresets(s, FormatGT3);
    s.Bytes(SysReserved2Size);
    t.PresetPatchesGT5 = ReadPresets(s, FormatGT5);
    s.Bytes(SysReserved3Size);
    t.PresetPatchesGT6 = ReadPresets(s, FormatGT6);
    ReadFormats(s, t.ParamFormatGT3);
    ReadMaxima(s, t.ParamMaxGT3);
    ReadFormats(s, t.ParamFormatGT5);
    ReadMaxima(s, t.ParamMaxGT5);
    ReadFormats(s, t.ParamFormatGT6);
    ReadMaxima(s, t.ParamMaxGT6);

    // Both readers refer to this variable, so it may be reset only once the sys data has been
    // read.
    pos = 0;
    ByteReader u(ui, pos);
    const auto uiVersion = u.Int16();
    if (!uiVersion) return Fail(LoadFailure::UiDamaged);
    if (*uiVersion != ModelFileVersion) return Fail(LoadFailure::UiWrongVersion);
    for (int i = 0; i < UiTableCount; ++i) {
        // ReadStringTable continues from the shared pos, which already stands behind the version.
        if (!ReadStringTable(ui, pos, t.strings[i])) return Fail(LoadFailure::UiDamaged);
        if (int(t.strings[i].size()) < UiTableMinEntries(i)) return Fail(LoadFailure::UiDamaged);
    }
    // Bytes left over after the last table count as damage.
    if (pos != ui.size()) return Fail(LoadFailure::UiDamaged);
    tables = std::move(t);
    return {};
}

LoadResult LoadSysFiles(const std::filesystem::path& folder) {
    const auto sysPath = folder / "DO356.sys";
    const auto uiPath = folder / "DO356.ui";
    if (!IsFile(sysPath)) return Fail(LoadFailure::SysMissing);
    if (!IsFile(uiPath)) return Fail(LoadFailure::UiMissing);
    const auto sys = ReadWholeFile(sysPath);
    if (!sys) return Fail(LoadFailure::SysMissing);
    // The ui file is opened only once the sys file has passed its version check.
    std::size_t pos = 0;
    ByteReader s(*sys, pos);
    const auto sysVersion = s.Int16();
    // A file too short to hold a version passes here; ParseSysFiles reports it as damaged, but
    // only after the ui file has been read.
    if (sysVersion && *sysVersion != ModelFileVersion) return Fail(LoadFailure::SysWrongVersion);
    const auto ui = ReadWholeFile(uiPath);
    if (!ui) return Fail(LoadFailure::UiMissing);
    return ParseSysFiles(*sys, *ui, Tables());
}

std::string LoadFailureMessage(const std::string& reason) {
    return "Error during initialisation\r\n" + reason + "\r\nCannot run program";
}

} // namespace rw
