#pragma once
// The web favourites and their file: one record per favourite, in list order, with no
// header, count or end mark (an empty list is an empty file). A record is the name's
// length, the name, the address's length, the address and the filter bits, each number
// signed 32-bit little-endian, the texts in Windows-1252. An address's characters
// outside ASCII are stored percent-encoded as UTF-8, so every address comes back as it
// went in; a name can hold only what the code page holds.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// One favourite; texts are UTF-8 inside the program.
struct cWebFav {
    std::string Name;
    std::string URL;
    int32_t Filter = 0; // LinkFilterBits
    bool operator==(const cWebFav&) const = default;
};

// The bounds on reading, far above any real list (a thousand favourites take some tens
// of kilobytes): the file's size, and the number of favourites, each of which takes
// room in the favourites box. Every text the format allows within them is read.
inline constexpr std::size_t MaxWebLinksFileBytes = 4u * 1024 * 1024;
inline constexpr std::size_t MaxWebFavourites = 10000;

// The distinct characters of name, in order, that the file can't hold (those outside
// Windows-1252); empty when it can be stored as it is.
std::string UnstorableNameCharacters(std::string_view name);

// Why a save of the favourites to path would fail ("Permission denied", "Is a
// directory"); empty when it can be written, or made in its folder.
std::string WhyWebLinksCantBeSaved(const std::string& path);

std::vector<uint8_t> EncodeWebLinks(const std::vector<cWebFav>& favourites);

// Whether favourites with added after them still read back whole: within
// MaxWebFavourites and, written out, within MaxWebLinksFileBytes.
bool WebLinksHoldOneMore(const std::vector<cWebFav>& favourites, const cWebFav& added);

struct DecodedWebLinks {
    std::vector<cWebFav> favourites; // every whole record before the first bad one
    // A record was cut short, held a negative length, or had neither a name nor an
    // address (what a run of zero bytes reads as); or there were more than
    // MaxWebFavourites.
    bool damaged = false;
};
DecodedWebLinks DecodeWebLinks(std::span<const uint8_t> bytes);

// The program-wide list, in the order of the favourites box, and whether it changed
// since start-up (an add or a remove; never cleared during a run).
extern std::vector<cWebFav> WebFavourites;
extern bool WebLinksChanged;
// Where start-up read the list and where the program's end writes it back.
extern std::string WebLinksPath;
// Set when start-up could not read the file whole: the next save first moves the old
// file here, so that the favourites it still holds are never written over.
extern std::string WebLinksBackupPath;

// Fills WebFavourites from the file at path; keeps the good records of a damaged file.
// False when the file can't be read, is damaged or is past MaxWebLinksFileBytes (of
// which no more is read); never throws.
bool LoadWebLinks(const std::string& path);
// Where a file at path that could not be read whole is backed up: beside it, under a name
// that is not taken yet ("weblinks.dat.old", then "weblinks.dat.old2", ...). When no
// name can be looked up, why says the reason and the first name is given, which a save
// then refuses with that reason, so the file is never written over.
std::string BackupPathFor(const std::string& path, std::string& why);
// What start-up tells the user about such a file, of which count favourites were read;
// why, when not empty, is the reason it can't be backed up.
std::string UnreadWebLinksText(const std::string& path, std::size_t count,
                               const std::string& backupPath, const std::string& why);
// Writes WebFavourites to path, replacing the old file only once the new one is
// complete; with WebLinksBackupPath set, the old file is first moved there (and the save
// refused when that can't be done). False, with error set, when nothing was written.
bool SaveWebLinks(const std::string& path, std::string& error);

} // namespace rw
