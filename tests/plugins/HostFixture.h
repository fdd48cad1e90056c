#pragma once
// The librarian window's fixture with a plug-in host on its main window. The transport's
// host is the main window itself, so the pedals of pedal edit reach whatever it names,
// and its input port can be opened; a plug-in folder of the test's own.

#include "../librarian/WindowFixture.h"
#include "PlugInFolder.h"
#include "plugins/PlugInHost.h"

namespace rw::test {

class HostTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        in.devices = {{"unit"}};
        transport = std::make_unique<MidiTransport>(clock, in, out, *mdi);
        transport->Settings().MidiOutPortID = 0;
        transport->Settings().MidiInPortID = 0;
        transport->Settings().DeviceID = 0x10;
        InstallSyxForms(mdi->Area(), transport.get());
    }
    void TearDown() override {
        plugInHost.reset();
        SyxFormTest::TearDown();
        BufferState = BufferIdle; // pedal edit holds the shared buffer
    }

    // The host on the folder as it is now.
    PlugInHost& Load() {
        plugInHost = std::make_unique<PlugInHost>(*mdi, *transport);
        plugInHost->LoadPlugIns(plugIns.Path());
        return *plugInHost;
    }

    PlugInFolder plugIns;
    std::unique_ptr<PlugInHost> plugInHost;
};

} // namespace rw::test
