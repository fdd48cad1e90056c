// LoadSysFiles on arbitrary bytes as either model data file. The first two bytes
// choose: their lowest bit gives a sys file of the right length and version (so the
// ui reader is reached), otherwise the sys file is the input up to the split; the
// other bits give the split, and the rest of the input is the ui file.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "patchdata/ModelData.h"

namespace {

void Write(const std::filesystem::path& p, const uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rw_fuzz_modeldata_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (size < 2) return 0;
    std::size_t split = std::size_t(data[0] | (data[1] << 8));
    data += 2;
    size -= 2;
    // Half the inputs get a sys file of the right length, its start from the input.
    std::vector<uint8_t> sys;
    if (split & 1) {
        sys.assign(std::size_t(rw::SysFileSize), 0);
        sys[0] = 2;
        split = std::min(split >> 1, size);
    } else {
        split = std::min(split >> 1, size);
        sys.assign(data, data + split);
    }
    // Rewriting an unchanged sys file would cost most of the run.
    static std::vector<uint8_t> written{0xFF};
    if (sys != written) {
        Write(dir / "DO356.sys", sys.data(), sys.size());
        written = sys;
    }
    Write(dir / "DO356.ui", data + split, size - split);
    const rw::LoadResult r = rw::LoadSysFiles(dir);
    if (r) {
        // Loaded tables are whole: every table holds what its readers index.
        for (int t = 0; t < rw::UiTableCount; ++t) {
            if (int(rw::ModelData().Strings(t).size()) < rw::UiTableMinEntries(t)) __builtin_trap();
        }
    }
    return 0;
}
