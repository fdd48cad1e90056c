#pragma once
// A main window with librarian windows of its own, a transport whose host is that main
// window (so the pedals reach whatever it names), loopback MIDI ports on a manual
// clock, a plug-in folder, and the boxes the host shows.

#include <QFile>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include "../librarian/Fixtures.h"
#include "ManualScheduler.h"
#include "PlugInFolder.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "platform/MessageBox.h"
#include "platform/MidiLoopback.h"
#include "platform/RegistryStore.h"
#include "plugins/PlugInHost.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

namespace rw::test {

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NeedModelData();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        mdi->resize(1400, 1000);
        mdi->show();
        out.devices = {{"unit"}};
        in.devices = {{"unit"}};
        transport = std::make_unique<MidiTransport>(clock, in, out, *mdi);
        transport->Settings().MidiOutPortID = 0;
        transport->Settings().MidiInPortID = 0;
        transport->Settings().DeviceID = 0x10;
        InstallSyxForms(mdi->Area(), transport.get());
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            return MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        host.reset();
        mdi->Area()->closeAllSubWindows();
        SetMessageHandler(previous);
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        CloseCancelled = false;
        BufferState = BufferIdle; // pedal edit holds the shared buffer
    }

    // The host on the folder as it is now.
    PlugInHost& Load() {
        host = std::make_unique<PlugInHost>(*mdi, *transport);
        host->LoadPlugIns(plugIns.Path());
        return *host;
    }
    SyxForm* Open(const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        f.close();
        OpenDocument(path, path, false, DocumentByName, false);
        const QList<QWidget*> all = SyxForms.Windows();
        return all.isEmpty() ? nullptr : qobject_cast<SyxForm*>(all.back());
    }
    void Click(SyxForm* form, int screenRow, int col) {
        QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(screenRow, col));
    }
    // Everything sent from now on.
    std::vector<MidiMessage> Sent() {
        clock.AdvanceByMs(5000);
        std::vector<MidiMessage> got;
        for (std::size_t k = seen; k < out.sent.size(); ++k) got.push_back(out.sent[k].message);
        seen = out.sent.size();
        return got;
    }

    QTemporaryDir dir;
    PlugInFolder plugIns;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    std::unique_ptr<MidiTransport> transport;
    std::unique_ptr<PlugInHost> host;
    std::size_t seen = 0;
    MessageHandler previous;
    std::vector<Message> boxes;
};

} // namespace rw::test
