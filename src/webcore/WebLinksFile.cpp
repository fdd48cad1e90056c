#include "webcore/WebLinksFile.h"

#include <fstream>

#include "patchdata/Cp1252.h"
#include "patchdata/SafeFileWrite.h"

namespace rw {

std::vector<cWebFav> WebFavourites;
bool WebLinksChanged = false;
std::string WebLinksPath;

namespace {

void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto u = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(u >> shift));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    const std::vector<uint8_t> bytes = Utf8ToCp1252(text);
    PutInt(out, int32_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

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

    bool Text(int32_t limit, std::string& text) {
        int32_t length = 0;
        if (!Int(length) || length < 0 || length > limit ||
            std::size_t(length) > bytes_.size() - pos_)
            return false;
        text = Cp1252ToUtf8(bytes_.subspan(pos_, std::size_t(length)));
        pos_ += std::size_t(length);
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<uint8_t> EncodeWebLinks(const std::vector<cWebFav>& favourites) {
    std::vector<uint8_t> out;
    for (const cWebFav& fav : favourites) {
        PutText(out, fav.Name);
        PutText(out, fav.URL);
        PutInt(out, fav.Filter);
    }
    return out;
}

DecodedWebLinks DecodeWebLinks(std::span<const uint8_t> bytes) {
    DecodedWebLinks decoded;
    Reader reader(bytes);
    while (!reader.AtEnd()) {
        cWebFav fav;
        if (!reader.Text(MaxFavouriteNameBytes, fav.Name) ||
            !reader.Text(MaxFavouriteUrlBytes, fav.URL) || !reader.Int(fav.Filter)) {
            decoded.damaged = true;
            break;
        }
        decoded.favourites.push_back(std::move(fav));
    }
    return decoded;
}

bool LoadWebLinks(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes(MaxWebLinksFileBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    const auto got = std::size_t(file.gcount());
    const bool tooLong = got > MaxWebLinksFileBytes;
    bytes.resize(std::min(got, MaxWebLinksFileBytes));
    DecodedWebLinks decoded = DecodeWebLinks(bytes);
    for (cWebFav& fav : decoded.favourites) WebFavourites.push_back(std::move(fav));
    return !decoded.damaged && !tooLong;
}

bool SaveWebLinks(const std::string& path, std::string& error) {
    return WriteFileSafely(path, EncodeWebLinks(WebFavourites), error);
}

} // namespace rw
