#pragma once
// Makes plug-in objects. A library is loaded the first time it is asked for one and
// stays loaded until the program ends: objects and types it made may outlive a run.

#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

namespace rw {

// A fresh plug-in object from the library at path; none when the library can't be
// loaded, its root is not the program's factory, or the factory fails.
std::unique_ptr<QObject> CreatePlugIn(const QString& path);

// The plug-in's Compatibility; none when it has none or it is not a number.
std::optional<int32_t> ReadCompatibility(const QObject& plugIn);

} // namespace rw
