/*
 * Turns bytes into a QString and back without losing those that are not valid UTF-8. Decoding
 * takes one valid sequence at a time and keeps each other byte as a lone low surrogate, which
 * valid UTF-8 never yields; encoding finds these and writes their bytes between the runs of
 * ordinary text.
 */
#include "platform/NameBytes.h"

namespace rw {

namespace {

constexpr char16_t KeptByte = 0xDC00; // a byte b is kept as KeptByte + b, b >= 0x80

// The length of the valid UTF-8 sequence at the start of s and its code point, or 0.
int Utf8At(QByteArrayView s, char32_t& point) {
    const auto byte = [&](qsizetype i) { return uint8_t(s[i]); };
    const uint8_t lead = byte(0);
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // An overlong form such as C0 AF (2F, below 0x80) would come back as one byte, and ED B2 80
    // (DC80) would pass for the kept byte 80.
    return point < least || point > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

QString NameFromBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t point = 0;
        const int length = Utf8At(bytes, point);
        if (length == 0) {
            // Only one byte is consumed, so a valid sequence right after it is still found: E9 41
            // gives DCE9 and "A".
            name += QChar(char16_t(KeptByte + uint8_t(bytes[0])));
            bytes = bytes.sliced(1);
            continue;
        }
        name += QString::fromUcs4(&point, 1);
        bytes = bytes.sliced(length);
    }
    return name;
}

QByteArray NameBytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run = 0; // the start of the text not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // U+1F480 is D83D DC80: its second half lies in the kept range, and only the high
        // surrogate before it tells it from a kept byte.
        const bool kept = c >= KeptByte + 0x80 && c <= KeptByte + 0xFF &&
                          (i == 0 || !name[i - 1].isHighSurrogate());
        if (!kept) continue;
        bytes += QStringView(name).sliced(run, i - run).toUtf8();
        bytes += char(c - KeptByte);
        run = i + 1;
    }
    return bytes + QStringView(name).sliced(run).toUtf8();
}

} // namespace rw
