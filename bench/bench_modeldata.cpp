// Start-up's load of the model data files, and the value text every knob label asks for.
// The files are the ones the build writes into the program folder, beside this program.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "patchdata/ModelData.h"
#include "patchdata/ValueText.h"

namespace {

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

void LoadBothFiles(benchmark::State& state) {
    for (auto _ : state) {
        auto r = rw::LoadSysFiles(ProgramFolder());
        if (!r) state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(LoadBothFiles)->Unit(benchmark::kMillisecond);

// Every position of the GT-6 at a mid value: the labels of a whole editor session.
void ValueTextOfEveryPosition(benchmark::State& state) {
    if (!rw::LoadSysFiles(ProgramFolder())) state.SkipWithError("no model data");
    for (auto _ : state) {
        for (int p = 0; p <= 393; ++p) benchmark::DoNotOptimize(rw::ValueText(5, p, 6, 0));
    }
    state.SetItemsProcessed(state.iterations() * 394);
}
BENCHMARK(ValueTextOfEveryPosition);

} // namespace
