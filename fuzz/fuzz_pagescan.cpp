// The page scan on arbitrary page bytes: the first byte picks the filters and one of
// a few page addresses, the rest is the page.
#include "webcore/PageScan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view Pages[] = {"http://host.example/dir/page.htm",
                                                 "https://host.example", "ftp://f.example/pub/",
                                                 "http://h/list.php?d=a/b"};
    const rw::LinkFilters filters = rw::LinkFilters::FromBits(data[0] & 7);
    const std::string_view pageUrl = Pages[(data[0] >> 3) & 3];
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
    const rw::ScannedPage scanned = rw::ScanPage(page, pageUrl, filters);
    if (scanned.links.size() > rw::MaxListEntries || scanned.files.size() > rw::MaxListEntries)
        __builtin_trap();
    for (const auto* list : {&scanned.links, &scanned.files})
        for (const rw::ScannedLink& link : *list)
            if (link.name.size() > rw::MaxNameBytes) __builtin_trap();
    return 0;
}
