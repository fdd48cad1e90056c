#pragma once
// The web favourites and their file: one record per favourite, in list order, with no
// header, count or end mark (an empty list is an empty file). A record is the name's
// length, the name, the address's length, the address and the filter bits, each number
// signed 32-bit little-endian, the texts in Windows-1252.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rw {

// One favourite; texts are UTF-8 inside the program.
struct cWebFav {
    std::string Name;
    std::string URL;
    int32_t Filter = 0; // LinkFilterBits
    bool operator==(const cWebFav&) const = default;
};

// What a damaged file is still allowed to cost: longer texts or files end the reading.
inline constexpr std::size_t MaxWebLinksFileBytes = 1024 * 1024;
inline constexpr int32_t MaxFavouriteNameBytes = 4096;
inline constexpr int32_t MaxFavouriteUrlBytes = 8192;

std::vector<uint8_t> EncodeWebLinks(const std::vector<cWebFav>& favourites);

struct DecodedWebLinks {
    std::vector<cWebFav> favourites; // every whole record before the first bad one
    bool damaged = false;            // a record was cut short or held a length out of bounds
};
DecodedWebLinks DecodeWebLinks(std::span<const uint8_t> bytes);

// The program-wide list, in the order of the favourites box, and whether it changed
// since start-up (an add or a remove; never cleared during a run).
extern std::vector<cWebFav> WebFavourites;
extern bool WebLinksChanged;
// Where start-up read the list and where the program's end writes it back.
extern std::string WebLinksPath;

// Fills WebFavourites from the file at path (the first MaxWebLinksFileBytes of it);
// keeps the good records of a damaged file. False when the file can't be read or was
// damaged; never throws.
bool LoadWebLinks(const std::string& path);
// Writes WebFavourites to path, replacing the old file only once the new one is
// complete. False, with error set, when it could not be written.
bool SaveWebLinks(const std::string& path, std::string& error);

} // namespace rw
