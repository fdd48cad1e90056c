/*
 * Keeps the program's one WebWindowCommands, its functions empty until set.
 */
#include "shell/WebCommands.h"

namespace rw {

WebWindowCommands& WebCommands() {
    static WebWindowCommands commands;
    return commands;
}

} // namespace rw
