/*
 * Reads typed values out of a property bag and keeps three cases apart: a missing key gives the
 * fallback, a readable value gives itself, and a present but unusable one gives nullopt, so that
 * the caller can leave its property alone. Both integer readers go through one range-checked
 * helper.
 */
#include "controls/Properties.h"

namespace rw {

namespace {

std::optional<qlonglong> ReadInteger(const PropertyBag& bag, const char* key, qlonglong fallback,
                                     qlonglong low, qlonglong high) {
    const auto found = bag.constFind(QString::fromLatin1(key));
    if (found == bag.constEnd()) return fallback;
    bool ok = false;
    const qlonglong value = found->toLongLong(&ok);
    // Out of range counts as unreadable and is not clipped: 40000 read as int16_t gives nullopt.
    // This also keeps the narrowing casts in the callers lossless.
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

} // namespace

std::optional<int16_t> ReadInt16(const PropertyBag& bag, const char* key, int16_t fallback) {
    const auto v = ReadInteger(bag, key, fallback, INT16_MIN, INT16_MAX);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::optional<int32_t> ReadInt32(const PropertyBag& bag, const char* key, int32_t fallback) {
    const auto v = ReadInteger(bag, key, fallback, INT32_MIN, INT32_MAX);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<bool> ReadBool(const PropertyBag& bag, const char* key, bool fallback) {
    const auto found = bag.constFind(QString::fromLatin1(key));
    if (found == bag.constEnd()) return fallback;
    // This asks about the type, not the content: a string passes, and toBool then gives false for
    // "0", "false" or empty text and true for other text.
    if (!found->canConvert<bool>()) return std::nullopt;
    return found->toBool();
}

std::optional<QString> ReadText(const PropertyBag& bag, const char* key, const QString& fallback) {
    const auto found = bag.constFind(QString::fromLatin1(key));
    if (found == bag.constEnd()) return fallback;
    if (!found->canConvert<QString>()) return std::nullopt;
    return found->toString();
}

} // namespace rw
