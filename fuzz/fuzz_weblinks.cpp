// The favourites file reader on arbitrary bytes: what it keeps, once written, must read
// back and write again to the same bytes (an address is written percent-encoded, so an
// older file's own bytes need not come back as they were).
#include "webcore/WebLinksFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const rw::DecodedWebLinks decoded = rw::DecodeWebLinks(std::span<const uint8_t>(data, size));
    // A text is never longer than its bytes in Windows-1252 made UTF-8 (three bytes each).
    for (const rw::cWebFav& fav : decoded.favourites)
        if (fav.Name.size() > 3 * size || fav.URL.size() > 3 * size) __builtin_trap();
    const std::vector<uint8_t> again = rw::EncodeWebLinks(decoded.favourites);
    const rw::DecodedWebLinks reread = rw::DecodeWebLinks(again);
    if (!decoded.damaged && (reread.damaged || rw::EncodeWebLinks(reread.favourites) != again))
        __builtin_trap();
    return 0;
}
