/*
 * Keeps one shared set of hooks, made empty on first use.
 */
#include "shell/PlugInHooks.h"

namespace rw {

PlugInHooks& PlugIns() {
    static PlugInHooks hooks;
    return hooks;
}

} // namespace rw
