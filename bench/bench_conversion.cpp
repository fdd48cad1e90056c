// One patch converted in each direction: what a Convert Format of a whole set costs per
// patch (a GT-3 or GT-6 set holds 140 patches).
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

rw::cPatch SomePatch(int chainFirst, int chainCount) {
    rw::cPatch p;
    std::mt19937 random(7);
    for (int i = 0; i < rw::PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>(random() % 101));
    for (int k = 0; k < chainCount; ++k) p.Data(chainFirst + k, static_cast<uint8_t>(k));
    return p;
}

void Convert(benchmark::State& state, void (*convert)(rw::cPatch&), rw::cPatch source) {
    for (auto _ : state) {
        rw::cPatch p = source;
        convert(p);
        benchmark::DoNotOptimize(p);
    }
}

BENCHMARK_CAPTURE(Convert, GT5ToGT3, rw::ConvertGT5ToGT3, SomePatch(8, 15));
BENCHMARK_CAPTURE(Convert, GT5ToGT6, rw::ConvertGT5ToGT6, SomePatch(8, 15));
BENCHMARK_CAPTURE(Convert, GT3ToGT6, rw::ConvertGT3ToGT6, SomePatch(208, 12));

} // namespace
