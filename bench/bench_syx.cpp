// Reading and writing large patch sets: many GT-6 user banks' worth of messages, in
// slot order, as whole sets one after another, and shuffled patch by patch.
#include "patchdata/SyxReader.h"
#include "patchdata/SyxWriter.h"
#include "savetexts/WriteErrorTexts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace rw;

namespace {

enum Order { InSlotOrder = 0, SetAfterSet = 1, Shuffled = 2 };

constexpr int kSlots = 35 * 4; // the GT-6's user slots

// banks x 4 patches; patch k is a copy of slot k mod 140 with its own bytes.
std::vector<PatchPtr> MakePatches(int banks, Order order) {
    const int count = banks * 4;
    std::vector<PatchPtr> out;
    for (int k = 0; k < count; ++k) {
        const int slot = order == InSlotOrder ? k * kSlots / count : k % kSlots;
        auto p = std::make_shared<cPatch>();
        p->Bank(static_cast<int16_t>(slot / 4));
        p->Num(static_cast<int16_t>(slot % 4));
        p->PatchFormat(FormatGT6);
        p->OriginalPatchFormat(FormatGT6);
        for (int i = 0; i < PatchDataSize; ++i)
            p->Data(i, static_cast<uint8_t>((i * 31 + k) & 0x7F));
        out.push_back(p);
    }
    if (order == Shuffled) std::shuffle(out.begin(), out.end(), std::mt19937(12345));
    return out;
}

Bytes MakeFile(int banks, Order order) {
    SysInfo info;
    SysDataImage sys = EmptySysData();
    for (int i = 1; i <= SysDataLast; ++i) sys[i] = static_cast<uint8_t>(i & 0x7F);
    return BuildSyxImage(MakePatches(banks, order), sys, info, true, 45000.5, "bench", FormatGT6,
                         0x10);
}

void BM_Parse(benchmark::State& state) {
    const Bytes file =
        MakeFile(static_cast<int>(state.range(0)), static_cast<Order>(state.range(1)));
    std::size_t records = 0;
    for (auto _ : state) {
        std::vector<PatchPtr> patches;
        SysDataImage sys = EmptySysData();
        SysInfo info;
        ParseSysExBuffer(file, patches, sys, info);
        records = patches.size();
        benchmark::DoNotOptimize(patches.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.counters["file_KB"] = static_cast<double>(file.size()) / 1024;
    state.counters["records"] = static_cast<double>(records);
}

void BM_Write(benchmark::State& state) {
    const auto patches = MakePatches(static_cast<int>(state.range(0)), SetAfterSet);
    SysDataImage sys = EmptySysData();
    for (int i = 1; i <= SysDataLast; ++i) sys[i] = static_cast<uint8_t>(i & 0x7F);
    std::size_t size = 0;
    for (auto _ : state) {
        SysInfo info;
        const Bytes file =
            BuildSyxImage(patches, sys, info, true, 45000.5, "bench", FormatGT6, 0x10);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["file_KB"] = static_cast<double>(size) / 1024;
}

// The whole save of a set to disk: the image handed to the file writer, which puts it
// beside the target, flushes it and renames it over the old file (state.range(1) other
// sets in the folder, which the writer looks through for leftovers of killed saves).
void BM_SaveToDisk(benchmark::State& state) {
    const auto patches = MakePatches(static_cast<int>(state.range(0)), SetAfterSet);
    SysInfo info;
    const Bytes file =
        BuildSyxImage(patches, EmptySysData(), info, true, 45000.5, "bench", FormatGT6, 0x10);
    std::string pattern = (std::filesystem::temp_directory_path() / "rwbench.XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    for (int64_t i = 0; i < state.range(1); ++i)
        std::ofstream(folder / ("other" + std::to_string(i) + ".syx")) << "x";
    const std::string target = (folder / "set.syx").string();
    std::string error;
    for (auto _ : state)
        if (!WriteFileSafely(target, file, error)) state.SkipWithError(error.c_str());
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

// A 32 MB set at rest (about 50,000 GT-6 patches, set after set), read by the reader and
// by a bare scan of the same bytes for message ends with their checksums: the floor any
// reader of these messages stands on, measured in the same run on the same machine.
const Bytes& Set32MB() {
    static const Bytes file = MakeFile(12500, SetAfterSet);
    return file;
}

void BM_Parse32MB(benchmark::State& state) {
    const Bytes& file = Set32MB();
    for (auto _ : state) {
        std::vector<PatchPtr> patches;
        SysDataImage sys = EmptySysData();
        SysInfo info;
        ParseSysExBuffer(file, patches, sys, info);
        benchmark::DoNotOptimize(patches.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1024 * 1024);
}

// Each F0h to its F7h, and whether the sum of its address, data and checksum bytes is a
// multiple of 128: how many messages pass.
std::size_t BareScan(const Bytes& file) {
    std::size_t good = 0;
    const uint8_t* p = file.data();
    const uint8_t* end = p + file.size();
    while ((p = static_cast<const uint8_t*>(std::memchr(p, 0xF0, std::size_t(end - p))))) {
        const auto* e = static_cast<const uint8_t*>(std::memchr(p, 0xF7, std::size_t(end - p)));
        if (!e) break;
        unsigned sum = 0;
        for (const uint8_t* q = p + 6; q < e; ++q) sum += *q;
        good += e - p >= 11 && sum % 128 == 0;
        p = e + 1;
    }
    return good;
}

void BM_BareScan32MB(benchmark::State& state) {
    const Bytes& file = Set32MB();
    std::size_t good = 0;
    for (auto _ : state) {
        good = BareScan(file);
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.counters["messages_ok"] = static_cast<double>(good);
}

// The two above taken turn about, each iteration a bare scan and then a parse, so that
// both see the same machine at the same moment however its load changes: the time is the
// parse's, and scan_per_parse the bare scan's time over the parse's (the parse's speed
// as a share of the bare scan's).
void BM_ParseBesideBareScan32MB(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Bytes& file = Set32MB();
    Clock::duration scanning{}, parsing{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BareScan(file));
        const auto t1 = Clock::now();
        std::vector<PatchPtr> patches;
        SysDataImage sys = EmptySysData();
        SysInfo info;
        ParseSysExBuffer(file, patches, sys, info);
        benchmark::DoNotOptimize(patches.data());
        patches.clear(); // the patches' memory goes back inside the parse's time
        const auto t2 = Clock::now();
        scanning += t1 - t0;
        parsing += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["scan_ms"] = ms(scanning);
    state.counters["scan_per_parse"] = ms(scanning) / ms(parsing);
}

} // namespace

BENCHMARK(BM_Parse32MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScan32MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBesideBareScan32MB)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: user banks' worth of patches (35: one full GT-6 set), then the order.
BENCHMARK(BM_Parse)
    ->ArgsProduct({{35, 100, 1000}, {InSlotOrder, SetAfterSet, Shuffled}})
    ->ArgNames({"banks", "order"});
BENCHMARK(BM_Write)->Arg(100)->Arg(1000)->ArgName("banks");
BENCHMARK(BM_SaveToDisk)->Args({100, 0})->Args({100, 500})->ArgNames({"banks", "others"});
