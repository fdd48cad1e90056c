#pragma once
// Zip archives the tests make with libzip: plain, stored, encrypted entries and folder
// entries, and copies of a made archive with one record field changed.

#include <cstdint>
#include <string>
#include <vector>

namespace rw::test {

struct FixtureEntry {
    std::string path{};      // ends in "/" for a folder entry
    std::string bytes{};     // the entry's contents
    uint16_t encryption = 0; // ZIP_EM_NONE, ZIP_EM_TRAD_PKWARE or ZIP_EM_AES_256
    std::string password{};
    bool stored = false; // no compression
};

std::vector<uint8_t> MakeZip(const std::vector<FixtureEntry>& entries);

// Changes the 32-bit field at offset (from each record's signature) of every central
// directory record and local header, as a damaged or doctored archive has it.
enum class RecordField { Crc, UncompressedSize };
void PatchRecords(std::vector<uint8_t>& zip, RecordField field, uint32_t value);

// Replaces every occurrence of from by to (the same length) in the stored names.
void RenameRecords(std::vector<uint8_t>& zip, const std::string& from, const std::string& to);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

} // namespace rw::test
