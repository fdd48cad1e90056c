#include "shell/LinkExecute.h"

namespace rw {

LinkCommand ParseLinkExecute(const QString& executeString) {
    const QString load = "[LOAD]";
    const qsizetype at = executeString.indexOf(load, 0, Qt::CaseInsensitive);
    if (at >= 0) return {LinkCommand::Load, executeString.mid(at + load.size()).trimmed()};
    if (executeString.contains("[ACTIVATE]", Qt::CaseInsensitive))
        return {LinkCommand::Activate, {}};
    return {};
}

QString HandOverString(const QString& commandLine) {
    return commandLine.isEmpty() ? QString("[ACTIVATE]") : "[LOAD] " + commandLine;
}

} // namespace rw
