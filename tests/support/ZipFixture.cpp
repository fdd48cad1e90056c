/*
 * Builds zip archives in memory for tests, edits their raw records and moves them to and from
 * disk. MakeZip gives libzip a memory buffer as the archive's target and reads the finished bytes
 * back from it. PatchRecords and RenameRecords then change those bytes in place without libzip, so
 * a record can disagree with the contents it describes.
 */
#include "ZipFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <zip.h>

namespace rw::test {

namespace {

void Check(bool ok, zip_t* archive, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " +
                                 (archive ? zip_strerror(archive) : "no archive"));
}

// Little-endian whatever the host: the bytes 50 4B 03 04 read as 0x04034b50. The caller keeps at +
// 4 within b.
uint32_t Read32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void Write32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

} // namespace

std::vector<uint8_t> MakeZip(const std::vector<FixtureEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    Check(target != nullptr, nullptr, "buffer");
    // zip_close gives up the archive's own reference to target; this extra one keeps the buffer
    // alive for reading back.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    Check(archive != nullptr, nullptr, "open");
    for (const FixtureEntry& e : entries) {
        if (!e.path.empty() && e.path.back() == '/') {
            Check(zip_dir_add(archive, e.path.c_str(), ZIP_FL_ENC_UTF_8) >= 0, archive, "dir");
            continue;
        }
        // The 0 leaves the bytes owned by the entry and uncopied. libzip reads them during
        // zip_close, so entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        Check(data != nullptr, archive, "data");
        const zip_int64_t index = zip_file_add(archive, e.path.c_str(), data, ZIP_FL_ENC_UTF_8);
        Check(index >= 0, archive, "add");
        if (e.stored)
            Check(zip_set_file_compression(archive, uint64_t(index), ZIP_CM_STORE, 0) == 0, archive,
                  "store");
        if (e.encryption != ZIP_EM_NONE)
            Check(zip_file_set_encryption(archive, uint64_t(index), e.encryption,
                                          e.password.c_str()) == 0,
                  archive, "encrypt");
    }
    Check(zip_close(archive) == 0, archive, "close");

    std::vector<uint8_t> bytes;
    zip_stat_t st;
    Check(zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0, nullptr, "read back");
    bytes.resize(st.size);
    Check(zip_source_read(target, bytes.data(), st.size) == zip_int64_t(st.size), nullptr, "read");
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

void PatchRecords(std::vector<uint8_t>& zip, RecordField field, uint32_t value) {
    // Offsets from the signature: local header CRC 14, size 22; central record 16, 24.
    const bool crc = field == RecordField::Crc;
    // 46 is the fixed part of a central record. The furthest write ends at at + 28, so none passes
    // the end, and adding to at instead of subtracting from size keeps short vectors from wrapping
    // around.
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        const uint32_t signature = Read32(zip, at);
        if (signature == 0x04034b50) Write32(zip, at + (crc ? 14 : 22), value);
        if (signature == 0x02014b50) Write32(zip, at + (crc ? 16 : 24), value);
    }
}

void RenameRecords(std::vector<uint8_t>& zip, const std::string& from, const std::string& to) {
    // Equal lengths keep the offsets and name lengths recorded in the archive valid.
    if (from.size() != to.size()) throw std::invalid_argument("names of different lengths");
    auto at = zip.begin();
    // The search resumes after the text just written, so a to that contains from is not replaced
    // again.
    while ((at = std::search(at, zip.end(), from.begin(), from.end())) != zip.end())
        at = std::copy(to.begin(), to.end(), at);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("can't write " + path);
}

// A file that can't be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace rw::test
