#pragma once
// What the running instance makes of the execute string a second start sends.

#include <QString>

namespace rw {

struct LinkCommand {
    enum Kind { Refused, Load, Activate };
    Kind kind = Refused;
    QString fileName; // Load: the text after "[LOAD]", blanks trimmed; may be empty
};

// "[LOAD]" anywhere (any case) loads the text behind it; else "[ACTIVATE]" anywhere
// activates; anything else is refused.
LinkCommand ParseLinkExecute(const QString& executeString);

// The execute string of a second start: "[LOAD] " and its command line, or
// "[ACTIVATE]" when the command line is empty.
QString HandOverString(const QString& commandLine);

} // namespace rw
