#pragma once
// What the running instance makes of the execute string a second start sends.

#include <QString>
#include <QStringList>

namespace rw {

struct LinkCommand {
    enum Kind { Refused, Load, Activate };
    Kind kind = Refused;
    QStringList fileNames; // Load: the names behind "[LOAD]", each whole; may be none
};

// "[LOAD]" anywhere (any case) loads the names behind it and the blank that parts them
// from it, apart by NUL, each taken as it stands; else "[ACTIVATE]" anywhere activates;
// anything else is refused.
LinkCommand ParseLinkExecute(const QString& executeString);

// The execute string of a second start: "[LOAD] " and its file names, apart by NUL (no
// name holds one), or "[ACTIVATE]" when it names none. One name goes as "[LOAD] " and
// the name alone; a program that cuts a name at its first NUL opens the first file.
QString HandOverString(const QStringList& fileNames);
// The same in parts of at most maxBytes of UTF-8 each, the names in order, for a launch
// that names many files; a name too long for a part of its own goes alone.
QStringList HandOverStrings(const QStringList& fileNames, qsizetype maxBytes);

} // namespace rw
