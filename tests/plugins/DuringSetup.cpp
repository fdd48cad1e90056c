/*
 * Connects by signal name, so the plug-in's factory class need not be known here.
 */
#include "DuringSetup.h"

#include "PlugInFolder.h"

namespace rw::test {

DuringSetup::DuringSetup(const QString& plugInPath, std::function<void()> f) : f_(std::move(f)) {
    connect(FactoryOf(plugInPath), SIGNAL(SetupRunning()), this, SLOT(Run()));
}

} // namespace rw::test
