/*
 * Writes and reads the command strings that pass from a second start to the running program. Both
 * directions share one separator, so names with blanks need no quoting, and a long list is cut
 * into several commands that each stand alone.
 */
#include "shell/LinkExecute.h"

namespace rw {

namespace {

constexpr QChar NameSeparator(u'\0');

} // namespace

LinkCommand ParseLinkExecute(const QString& executeString) {
    const QString load = "[LOAD]";
    // Looked for first, so a file name that contains "[ACTIVATE]" is still loaded.
    const qsizetype at = executeString.indexOf(load, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // A name may begin or end with blanks: only the one blank after the marker goes.
        QString names = executeString.mid(at + load.size());
        if (names.startsWith(' ')) names.remove(0, 1);
        return {LinkCommand::Load, names.split(NameSeparator, Qt::SkipEmptyParts)};
    }
    if (executeString.contains("[ACTIVATE]", Qt::CaseInsensitive))
        return {LinkCommand::Activate, {}};
    return {};
}

QString HandOverString(const QStringList& fileNames) {
    return fileNames.isEmpty() ? QString("[ACTIVATE]") : "[LOAD] " + fileNames.join(NameSeparator);
}

QStringList HandOverStrings(const QStringList& fileNames, qsizetype maxBytes) {
    if (fileNames.isEmpty()) return {HandOverString({})};
    const qsizetype marker = QString("[LOAD] ").toUtf8().size();
    QStringList parts, names;
    qsizetype bytes = marker;
    for (const QString& name : fileNames) {
        const qsizetype more = name.toUtf8().size() + (names.isEmpty() ? 0 : 1);
        // With a limit of 20, the 7-byte marker and two 6-byte names make 7 + 6 + 7 = 20 and fit;
        // a third name starts a new part.
        if (!names.isEmpty() && bytes + more > maxBytes) {
            parts.append(HandOverString(names));
            names.clear();
            bytes = marker;
        }
        // Worked out again because a new part has no separator before its first name.
        bytes += name.toUtf8().size() + (names.isEmpty() ? 0 : 1);
        names.append(name);
    }
    parts.append(HandOverString(names));
    return parts;
}

} // namespace rw
