/*
 * Reads and writes the favourites as a plain run of records without a header: name, address and
 * filter number, each text led by its length. LoadWebLinks decodes a file into WebFavourites and
 * reports whether it was read whole. For one that was not, BackupPathFor finds a free name and
 * UnreadWebLinksText words the message. SaveWebLinks first moves the old file to
 * WebLinksBackupPath if that is set, then writes the whole list.
 */
#include "webcore/WebLinksFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/OwnFiles.h"
#include "patchdata/Cp1252.h"
#include "savetexts/WriteErrorTexts.h"
#include "webcore/StoredAddress.h"

namespace rw {

std::vector<cWebFav> WebFavourites;
bool WebLinksChanged = false;
std::string WebLinksPath;
// When not empty, the next save must first move the existing file to this name; SaveWebLinks
// empties it once that is done.
std::string WebLinksBackupPath;

namespace {

// Writes the lowest byte first whatever the machine's own order: 260 becomes 04 01 00 00.
// Reader::Int is its counterpart.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto u = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(u >> shift));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    const std::vector<uint8_t> bytes = Utf8ToCp1252(text);
    // The length counts the converted bytes, not the UTF-8 ones: "é" is two bytes in memory and
    // one in the file.
    PutInt(out, int32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads the values in the order they were written. pos_ never passes the end, so the subtractions
// of it can't wrap. A failed Text may already have moved past its length, so reading must stop at
// the first failure.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }

    bool Int(int32_t& value) {
        if (bytes_.size() - pos_ < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(bytes_[pos_ + std::size_t(i)]) << (8 * i);
        value = int32_t(u);
        pos_ += 4;
        return true;
    }

    bool Address(std::string& text) {
        if (!Text(text)) return false;
        text = AddressFromFile(text);
        return true;
    }

    bool Text(std::string& text) {
        int32_t length = 0;
        // Int runs first and moves pos_, so the length is measured against the bytes that follow
        // it. A negative length is refused before the cast would make it huge.
        if (!Int(length) || length < 0 || std::size_t(length) > bytes_.size() - pos_) return false;
        text = Cp1252ToUtf8(bytes_.subspan(pos_, std::size_t(length)));
        pos_ += std::size_t(length);
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

// Lists each character that Windows-1252 lacks once, in the order of first appearance.
std::string UnstorableNameCharacters(std::string_view name) {
    std::u32string unstorable;
    for (const char32_t c : Utf8ToCodePoints(name))
        if (UnicodeToCp1252(c) < 0 && unstorable.find(c) == std::u32string::npos) unstorable += c;
    std::string out;
    for (const char32_t c : unstorable) AppendUtf8(out, c);
    return out;
}

std::string WhyWebLinksCantBeSaved(const std::string& path) {
    // Reads errno when called, so it must directly follow the call that failed.
    const auto reason = [] { return std::error_code(errno, std::generic_category()).message(); };
    struct stat st {};
    // Follows a symbolic link, so the tests below apply to its target.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::error_code(EISDIR, std::generic_category()).message();
        if (!S_ISREG(st.st_mode)) return "Not a regular file";
        return ::access(path.c_str(), W_OK) == 0 ? std::string() : reason();
    }
    // A missing file is no obstacle by itself: whether it can be created depends on the folder,
    // checked below.
    if (errno != ENOENT) return reason();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Creating a file takes the right to write in the folder and to pass through it. A bare file
    // name has no folder part and means the current one.
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0 ? std::string()
                                                                             : reason();
}

std::vector<uint8_t> EncodeWebLinks(const std::vector<cWebFav>& favourites) {
    std::vector<uint8_t> out;
    for (const cWebFav& fav : favourites) {
        PutText(out, fav.Name);
        PutText(out, AddressForFile(fav.URL));
        PutInt(out, fav.Filter);
    }
    return out;
}

bool WebLinksHoldOneMore(const std::vector<cWebFav>& favourites, const cWebFav& added) {
    if (favourites.size() >= MaxWebFavourites) return false;
    // Records stand one after another with nothing around them, so the size of the new file is the
    // sum of both encodings.
    return EncodeWebLinks(favourites).size() + EncodeWebLinks({added}).size() <=
           MaxWebLinksFileBytes;
}

DecodedWebLinks DecodeWebLinks(std::span<const uint8_t> bytes) {
    DecodedWebLinks decoded;
    Reader reader(bytes);
    while (!reader.AtEnd()) {
        cWebFav fav;
        // The && keeps the order in which EncodeWebLinks wrote the fields and stops at the first
        // one that fails.
        const bool whole =
            reader.Text(fav.Name) && reader.Address(fav.URL) && reader.Int(fav.Filter);
        // The add dialog refuses an empty name: a favourite with neither a name nor an
        // address is what a run of zero bytes reads as.
        const bool blank = fav.Name.empty() && fav.URL.empty();
        // The limit is tested only after a further record was read, so a file with exactly
        // MaxWebFavourites is not called damaged. The favourites read before the fault are kept.
        if (!whole || blank || decoded.favourites.size() == MaxWebFavourites) {
            decoded.damaged = true;
            break;
        }
        decoded.favourites.push_back(std::move(fav));
    }
    return decoded;
}

bool LoadWebLinks(const std::string& path) {
    // No link followed and no FIFO or device opened: the file is ours in a folder that
    // may not be. One refused is not read whole, so it is kept aside, link or FIFO as it
    // is, before the favourites are saved.
    const OwnFileRead read = ReadOwnFile(path, MaxWebLinksFileBytes);
    // For a file that is too large, the bytes that came back are still decoded, but the result is
    // false all the same.
    if (read.fault != OwnFileFault::None && read.fault != OwnFileFault::TooLarge) return false;
    DecodedWebLinks decoded = DecodeWebLinks(
        std::span(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size()));
    // Appends to the list without clearing it, so loading the same file twice would double its
    // entries.
    for (cWebFav& fav : decoded.favourites) WebFavourites.push_back(std::move(fav));
    return !decoded.damaged && read.fault == OwnFileFault::None;
}

// Tries ".old", then ".old2", ".old3" and so on until a name is free. When why comes back filled,
// the returned path is not known to be free.
std::string BackupPathFor(const std::string& path, std::string& why) {
    why.clear();
    std::string backup = path + ".old";
    for (int n = 2;; ++n) {
        std::error_code ec;
        if (!std::filesystem::exists(backup, ec) && !ec) return backup;
        // A name that can't be looked up (too long, a folder that can't be read) fails
        // the same way for every name after it.
        if (ec) {
            why = ec.message();
            return path + ".old";
        }
        backup = path + ".old" + std::to_string(n);
    }
}

std::string UnreadWebLinksText(const std::string& path, std::size_t count,
                               const std::string& backupPath, const std::string& why) {
    const std::string read = "The web favourites file could not be read whole:\r\n" + path +
                             "\r\n" + std::to_string(count) +
                             (count == 1 ? " favourite was" : " favourites were") +
                             " read from it. The file is left as it is";
    if (!why.empty())
        return read + ", and the favourites are not saved over it: it can't be kept aside (" + why +
               ").";
    return read + "; when the favourites are saved, it is first kept as\r\n" + backupPath;
}

bool SaveWebLinks(const std::string& path, std::string& error) {
    // Runs only while a file waits to be kept aside; on any failure here nothing is written, and
    // the name stays set for the next attempt.
    if (!WebLinksBackupPath.empty()) {
        std::error_code ec;
        // Looked up again, because a file may have appeared since the name was chosen and rename
        // would replace it without notice. A failed lookup counts as taken.
        if (std::filesystem::exists(WebLinksBackupPath, ec) || ec) {
            error = ec ? "The old favourites file could not be kept as " + WebLinksBackupPath +
                             ": " + ec.message()
                       : WebLinksBackupPath + " is in the way of keeping the old favourites file.";
            return false;
        }
        // Without an old file there is nothing to keep, and the save goes on.
        if (std::filesystem::exists(path, ec)) {
            std::filesystem::rename(path, WebLinksBackupPath, ec);
            if (ec) {
                error = "The old favourites file could not be kept as " + WebLinksBackupPath +
                        ": " + ec.message();
                return false;
            }
        }
        // Cleared so that later saves don't move the newly written file aside as well.
        WebLinksBackupPath.clear();
    }
    return WriteFileSafely(path, EncodeWebLinks(WebFavourites), error);
}

} // namespace rw
