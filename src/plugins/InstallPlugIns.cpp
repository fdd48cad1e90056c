/*
 * Only sets the load hook; the host is made, and the folder loaded, when start-up calls it.
 */
#include "plugins/InstallPlugIns.h"

#include "plugins/PlugInHost.h"
#include "shell/MDI.h"
#include "shell/PlugInHooks.h"

namespace rw {

void InstallPlugIns() {
    PlugIns().load = [](MDI& mainWindow, const QString& folder) {
        auto* host = new PlugInHost(mainWindow, mainWindow.Midi(), &mainWindow);
        host->LoadPlugIns(folder);
    };
}

} // namespace rw
