// The page scan over pages up to the 4 MiB a page may take: a plain page of many
// anchors, and a hostile one of 32 KiB anchors full of unclosed quotes and tags.
#include <string>

#include <benchmark/benchmark.h>

#include "webcore/PageScan.h"

namespace {

std::string PlainPage(std::size_t bytes) {
    std::string page = "<html><head><title>Sets</title></head><body>";
    for (int i = 0; page.size() < bytes; ++i)
        page += "<p><a href=\"sets/set" + std::to_string(i) + ".syx\"><b>Set " + std::to_string(i) +
                "</b></a> <a href=page" + std::to_string(i) + ".htm>More</a></p>\r\n";
    return page;
}

std::string HostilePage(std::size_t bytes) {
    const std::string anchor = "<a href=\"x" + std::string((32 << 10) - 40, '<') + "</a><abbr>";
    std::string page;
    while (page.size() < bytes) page += anchor;
    return page;
}

void ScanPlain(benchmark::State& state) {
    const std::string page = PlainPage(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rw::ScanPage(page, "http://h.example/dir/page.htm", {}));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

void ScanHostile(benchmark::State& state) {
    const std::string page = HostilePage(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rw::ScanPage(page, "http://h.example/dir/page.htm", {}));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

} // namespace

BENCHMARK(ScanPlain)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanHostile)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
