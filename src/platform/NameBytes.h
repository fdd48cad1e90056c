#pragma once
// File names as the bytes they are. Linux names are bytes, not text: a name that is not
// valid UTF-8 (written under another locale, copied from an old disk) must open, save
// and reach the running instance unchanged. QFile::decodeName and encodeName replace such
// bytes, so the program's own pair keeps each byte that is not part of valid UTF-8 as a
// lone low surrogate (U+DC80 + byte), which no valid UTF-8 yields, and gives it back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rw {

// The name the bytes spell; NameBytes gives exactly these bytes back.
QString NameFromBytes(QByteArrayView bytes);
// The bytes of a name, UTF-8 but for the bytes NameFromBytes kept as they were.
QByteArray NameBytes(const QString& name);

} // namespace rw
