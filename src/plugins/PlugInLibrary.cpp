/*
 * Makes plug-in objects and reads their Compatibility, turning failure into an empty result: an
 * exception from Create or from the property read ends here, so callers test only what they get
 * back.
 */
#include "plugins/PlugInLibrary.h"

#include <QPluginLoader>

#include "plugins/LateBound.h"
#include "plugins/PlugInApi.h"

namespace rw {

std::unique_ptr<QObject> CreatePlugIn(const QString& path) {
    // The loader's end leaves the library loaded; Qt keeps one root per library.
    QPluginLoader loader(path);
    auto* factory = qobject_cast<IPlugInFactory*>(loader.instance());
    if (!factory) return nullptr;
    try {
        return std::unique_ptr<QObject>(factory->Create());
    } catch (...) {
        return nullptr;
    }
}

std::optional<int32_t> ReadCompatibility(const QObject& plugIn) {
    try {
        const std::optional<QVariant> value = ReadMember(plugIn, "Compatibility");
        bool ok = false;
        // ok stays false without the member and for a value that does not convert; a text such as
        // "256" does convert.
        const int32_t number = value ? value->toInt(&ok) : 0;
        if (ok) return number;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace rw
