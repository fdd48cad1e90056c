/*
 * Gives null when the active document is absent or of another kind.
 */
#include "plugins/ActiveLibrarian.h"

#include "librarian/SyxForm.h"
#include "shell/MDI.h"

namespace rw {

SyxForm* ActiveLibrarian(const MDI& mainWindow) {
    return dynamic_cast<SyxForm*>(mainWindow.ActiveDocument());
}

} // namespace rw
