#pragma once
// Where the plug-in host joins the main window: start-up asks it to find the plug-ins,
// the pedals of pedal edit go to a running plug-in first, and the main window does not
// close while one runs. Empty members: the program has no plug-in host.

#include <functional>

#include <QString>

namespace rw {

class IPedalTarget;
class MDI;

struct PlugInHooks {
    // Once at start-up: finds the plug-ins in folder and adds their Tools menu items.
    std::function<void(MDI& mainWindow, const QString& folder)> load;
    // The running plug-in's pedal calls; none outside a run.
    std::function<IPedalTarget*()> pedals;
    // Whether a plug-in is running.
    std::function<bool()> running;
};

PlugInHooks& PlugIns();

} // namespace rw
