/*
 * Holds the one set of dialog hooks, built on the first call and shared by its callers.
 */
#include "shell/MidiDialogs.h"

namespace rw {

MidiDialogHooks& MidiDialogs() {
    static MidiDialogHooks hooks;
    return hooks;
}

} // namespace rw
