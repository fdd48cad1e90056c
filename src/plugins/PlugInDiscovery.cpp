#include "plugins/PlugInDiscovery.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

#include "plugins/PlugInApi.h"

namespace rw {

namespace {

constexpr char Suffix[] = ".so";

// Owned by the user or root and writable by nobody else.
bool OnlyOursToChange(const QFileInfo& info) {
    const uint owner = info.ownerId();
    if (owner != uint(getuid()) && owner != 0) return false;
    return !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

bool NamesOurInterface(const QString& path) {
    const QJsonObject meta = QPluginLoader(path).metaData();
    return meta.value("IID").toString() == QLatin1String(RIGWRIGHT_PLUGIN_FACTORY_IID);
}

} // namespace

bool IsCompatible(int32_t value) {
    return (value & 0xFF00) >= 0x100;
}

std::vector<PlugInFile> FindPlugIns(const QString& folder) {
    std::vector<PlugInFile> found;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !OnlyOursToChange(folderInfo)) return found;
    const QString inside = folderInfo.canonicalFilePath() + '/';
    const QDir dir(folder);
    const QStringList names = dir.entryList({QString("*") + Suffix}, QDir::Files | QDir::Hidden,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString base = name.left(name.size() - qsizetype(sizeof Suffix - 1));
        if (base.isEmpty()) continue;
        const QFileInfo info(dir.absoluteFilePath(name));
        const QFileInfo target(info.canonicalFilePath());
        if (!target.isFile() || !target.absoluteFilePath().startsWith(inside)) continue;
        if (!OnlyOursToChange(info) || !OnlyOursToChange(target)) continue;
        if (!NamesOurInterface(target.absoluteFilePath())) continue;
        found.push_back({base, target.absoluteFilePath()});
    }
    return found;
}

} // namespace rw
