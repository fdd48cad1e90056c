/*
 * Sorts the entries of one folder into plug-ins to offer and names to report with a reason.
 * FindPlugIns first judges the folder as a whole, then puts each candidate through Trouble, whose
 * checks go from plain file facts to the Qt metadata, so a library is opened for its metadata
 * after its place, owner and permissions have passed. An empty reason means accepted, and the path
 * Trouble filled in is used in that case only.
 */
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

// Why the library at path is not one of the program's plug-ins; empty when it is.
QString InterfaceTrouble(const QString& path) {
    const QJsonObject meta = QPluginLoader(path).metaData();
    if (meta.isEmpty()) return "not a plug-in (no Qt plug-in data in it)";
    const QString iid = meta.value("IID").toString();
    if (iid == QLatin1String(RIGWRIGHT_PLUGIN_FACTORY_IID)) return {};
    return QString("a plug-in of another interface (%1), not %2")
        .arg(iid.isEmpty() ? "none named" : iid, RIGWRIGHT_PLUGIN_FACTORY_IID);
}

// Why the entry name of dir is passed over; empty for a plug-in.
QString Trouble(const QDir& dir, const QString& name, const QString& inside, QString& path) {
    // sizeof counts the closing zero, so the suffix is 3 long; a file named just ".so" would have
    // an empty base name.
    if (name.size() == qsizetype(sizeof Suffix - 1)) return "no name before \".so\"";
    const QFileInfo info(dir.absoluteFilePath(name));
    // The canonical path has every link resolved and is empty for a link that leads nowhere, which
    // then fails isFile.
    const QFileInfo target(info.canonicalFilePath());
    if (!target.isFile()) return "not a file";
    if (!target.absoluteFilePath().startsWith(inside))
        return "a link to a file outside the Plugins folder";
    if (!OnlyOursToChange(info) || !OnlyOursToChange(target))
        return "another user could change it (owned by another user, or writable by others)";
    if (target.size() == 0) return "an empty file";
    path = target.absoluteFilePath();
    return InterfaceTrouble(path);
}

} // namespace

bool IsCompatible(int32_t value) {
    // 0x0100 passes; 0x00FF and 0x10000 both leave 0 after the mask and fail.
    return (value & 0xFF00) >= 0x100;
}

PlugInScan FindPlugIns(const QString& folder) {
    PlugInScan scan;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) return scan;
    const QDir dir(folder);
    // Folders, hidden entries and broken links are listed too, so that they get a reason instead
    // of vanishing silently. Name filters ignore case by default.
    const QStringList names =
        dir.entryList({QString("*") + Suffix}, QDir::AllEntries | QDir::Hidden | QDir::System,
                      QDir::Name | QDir::IgnoreCase);
    // The permissions are the folder's own, or those of the folder a link leads to.
    if (!OnlyOursToChange(folderInfo)) {
        // With no candidates nothing is withheld, so there is nothing to tell the user.
        if (names.isEmpty()) return scan;
        const QString where = folderInfo.isSymLink()
                                  ? "a link to a folder (" + folderInfo.canonicalFilePath() + ")"
                                  : "a folder";
        scan.passed.push_back({folder, "the Plugins folder is " + where +
                                           " that another user could change: nothing in it "
                                           "is loaded"});
        return scan;
    }
    // The closing slash keeps a neighbour out: /data/Plugins2/a.so does not start with
    // /data/Plugins/.
    const QString inside = folderInfo.canonicalFilePath() + '/';
    for (const QString& name : names) {
        QString path;
        const QString trouble = Trouble(dir, name, inside, path);
        if (trouble.isEmpty())
            scan.found.push_back({name.left(name.size() - qsizetype(sizeof Suffix - 1)), path});
        else
            scan.passed.push_back({name, trouble});
    }
    return scan;
}

} // namespace rw
