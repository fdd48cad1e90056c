/*
 * Looks members up by name in the object's Qt meta-object, so dynamic properties are not found.
 */
#include "plugins/LateBound.h"

#include <QMetaProperty>

namespace rw {

std::optional<QVariant> ReadMember(const QObject& object, const char* name) {
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0) return std::nullopt;
    const QMetaProperty property = meta->property(index);
    if (!property.isReadable()) return std::nullopt;
    QVariant value = property.read(&object);
    // A failed read counts as a missing property.
    if (!value.isValid()) return std::nullopt;
    return value;
}

QMetaMethod FindMember(const QObject& object, const char* signature) {
    const QMetaObject* meta = object.metaObject();
    // The lookup compares text exactly, so "Center(double, double)" must first lose its space.
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature));
    return index < 0 ? QMetaMethod() : meta->method(index);
}

} // namespace rw
