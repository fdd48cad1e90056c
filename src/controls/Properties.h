#pragma once
// The persisted properties of a control: named values stored with the host window's design.
// A missing key takes its default; a key whose value cannot be read is skipped and reading
// goes on with the next. Values equal to their defaults are left out when written.

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace rw {

using PropertyBag = QVariantMap;

std::optional<int16_t> ReadInt16(const PropertyBag& bag, const char* key, int16_t fallback);
std::optional<int32_t> ReadInt32(const PropertyBag& bag, const char* key, int32_t fallback);
std::optional<bool> ReadBool(const PropertyBag& bag, const char* key, bool fallback);
std::optional<QString> ReadText(const PropertyBag& bag, const char* key, const QString& fallback);

template <typename T>
void Write(PropertyBag& bag, const char* key, const T& value, const T& fallback) {
    if (value != fallback) bag.insert(QString::fromLatin1(key), QVariant::fromValue(value));
}

} // namespace rw
