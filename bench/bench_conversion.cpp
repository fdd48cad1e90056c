// One patch converted in each direction: what a Convert Format of a whole set costs per
// patch (a GT-3 or GT-6 set holds 140 patches); and 10 000 patches in each direction.
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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
BENCHMARK_CAPTURE(Convert, GT6ToGT3, rw::ConvertGT6ToGT3, SomePatch(250, 11));
BENCHMARK_CAPTURE(Convert, GT3ToGT5, rw::ConvertGT3ToGT5, SomePatch(208, 12));
BENCHMARK_CAPTURE(Convert, GT6ToGT5, rw::ConvertGT6ToGT5, SomePatch(250, 11));

// 10 000 different patches per run, each with its own random values, types and
// controllers: the rate (items_per_second, patches per second) shows whether any
// direction is slow on some kind of patch, which one patch alone would not show.
constexpr int ManyCount = 10000;

std::vector<rw::cPatch> ManyPatches(int chainFirst, int chainCount) {
    std::vector<rw::cPatch> out(ManyCount);
    std::mt19937 random(11);
    for (rw::cPatch& p : out) {
        for (int i = 0; i < rw::PatchDataSize; ++i) {
            p.Data(i, static_cast<uint8_t>(random() % 101));
        }
        for (int k = 0; k < chainCount; ++k) p.Data(chainFirst + k, static_cast<uint8_t>(k));
    }
    return out;
}

void ConvertMany(benchmark::State& state, void (*convert)(rw::cPatch&), int chainFirst,
                 int chainCount) {
    const std::vector<rw::cPatch> sources = ManyPatches(chainFirst, chainCount);
    for (auto _ : state) {
        for (const rw::cPatch& source : sources) {
            rw::cPatch p = source;
            convert(p);
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * ManyCount);
}

BENCHMARK_CAPTURE(ConvertMany, GT5ToGT3, rw::ConvertGT5ToGT3, 8, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMany, GT5ToGT6, rw::ConvertGT5ToGT6, 8, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMany, GT3ToGT6, rw::ConvertGT3ToGT6, 208, 12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMany, GT6ToGT3, rw::ConvertGT6ToGT3, 250, 11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMany, GT3ToGT5, rw::ConvertGT3ToGT5, 208, 12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMany, GT6ToGT5, rw::ConvertGT6ToGT5, 250, 11)
    ->Unit(benchmark::kMillisecond);

} // namespace
