#pragma once
// The zip reader behind the archive window: lists an archive's entries with their
// records and extracts one entry, found by its place in the archive, into memory.
// Every extraction is checked: a declared size over the cap is refused before anything
// is read, the read stops one byte past the declared size, and a byte count that
// differs from it or a CRC error is a failure. Encrypted entries (traditional and AES)
// ask for their password through a callback.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "filewriter/Descriptor.h"

namespace rw {

struct ZipDate {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0; // seconds are always 0
};

struct ZipEntry {
    std::string FileName;  // the name, without its directory (UTF-8)
    std::string Directory; // the directory part, without its last "/"
    uint64_t Size = 0;     // uncompressed
    uint64_t PackedSize = 0;
    int32_t Factor = 0; // percent saved by the compression
    std::string Method;
    ZipDate Date;
    uint32_t CRC = 0;
    bool Encrypted = false;
    uint64_t Index = 0; // the entry's place in the archive, which extraction goes by
    std::string Path;   // the whole stored path, checked again before extracting
};

enum class UnzipResult {
    Extracted,
    Empty,           // an entry of 0 bytes: nothing to open
    PasswordRefused, // the user gave no password
    WrongPassword,   // refused, or the data did not decrypt to the entry
    TooLarge,        // the declared size is over the cap
    Damaged,         // a read error, a CRC error, a size that differs from the declared one
    Changed,         // the archive no longer holds the listed entry at its place
    Unavailable,     // the archive can't be opened, or there is no such entry
};

struct Extraction {
    UnzipResult Result = UnzipResult::Unavailable;
    std::vector<uint8_t> Bytes; // the entry's bytes, only when Extracted
    std::string Error;          // what went wrong, for the user
};

// The cap on one entry's size; a set, a text or a nested archive is far smaller.
constexpr uint64_t DefaultEntrySizeCap = 32u * 1024 * 1024;

// The question asked for an encrypted entry: prompt and fName (the entry's path) are
// shown; the answer goes into password. False when the user refused.
using PasswordRequest =
    std::function<bool(const std::string& prompt, const std::string& fName, std::string& password)>;

// What tells one file from another and a file from its rewritten self.
struct ArchiveStamp {
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const ArchiveStamp&) const = default;
};

class cUnzip {
  public:
    // The prompt the password question shows before the entry's path.
    static constexpr const char* PasswordPrompt = "Enter the password for ";

    const std::string& ZipFile() const { return zipFile_; }
    // A new archive: the entry list is emptied.
    void SetZipFile(const std::string& path);
    // The same archive, now at path (after a save): the list stays, and holds for the
    // file now at path.
    void Moved(const std::string& path);
    // The file the list was read from, open since (-1 before a listing): a save copies
    // from it, from its start, so that what is saved is the file listed even where
    // another has since taken its name.
    int ListedFile() const { return listed_.Get(); }

    int32_t FileCount() const { return int32_t(entries_.size()); }
    // Entries are numbered from 1.
    const ZipEntry& Entry(int32_t index) const { return entries_.at(std::size_t(index - 1)); }
    const std::string& FileName(int32_t index) const { return Entry(index).FileName; }
    const std::string& FileDirectory(int32_t index) const { return Entry(index).Directory; }
    uint64_t FileSize(int32_t index) const { return Entry(index).Size; }
    bool FileEncrypted(int32_t index) const { return Entry(index).Encrypted; }

    // Appends the archive's entries to the list (directory entries are not listed).
    // False, with the reason in error, when the archive can't be read; the list then
    // holds nothing of it.
    bool Directory(std::string& error);

    // Whether the file listed is still the archive at its name, unchanged: the same
    // identity, size and time, and the same entries with the same CRCs. False, with why,
    // when it is not or can't be read.
    bool StillAsListed(std::string& why) const;

    // Extracts entry index (from 1).
    Extraction UnzipToMemory(int32_t index) const;

    void SetSizeCap(uint64_t cap) { sizeCap_ = cap; }
    uint64_t SizeCap() const { return sizeCap_; }
    void SetPasswordRequest(PasswordRequest request) { passwordRequest_ = std::move(request); }

  private:
    std::string zipFile_;
    std::vector<ZipEntry> entries_;
    ArchiveStamp listedStamp_;
    Descriptor listed_;
    uint64_t sizeCap_ = DefaultEntrySizeCap;
    PasswordRequest passwordRequest_;
};

} // namespace rw
