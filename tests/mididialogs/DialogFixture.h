#pragma once
// The MIDI dialogs on a transport with a manual clock between loopback ports: one input
// pair and three outputs (a software port and two devices), a settings store in a
// temporary folder, scripted answers to the program's questions, and the dialogs'
// hooks installed on this transport.

#include <deque>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "midi/MidiTransport.h"
#include "mididialogs/MidiDialogsInstall.h"
#include "platform/MessageBox.h"
#include "platform/MidiLoopback.h"
#include "platform/RegistryStore.h"
#include "shell/MidiDialogs.h"

namespace rw {

// Records as RecordingHost does and passes the dialogs' reports on, as the main window does.
class DialogHost : public RecordingHost {
  public:
    void BulkRxStatus(uint32_t bytes) override {
        RecordingHost::BulkRxStatus(bytes);
        if (MidiDialogs().BulkRxStatus) MidiDialogs().BulkRxStatus(bytes);
    }
    void CloseBulkDumpDialog() override {
        RecordingHost::CloseBulkDumpDialog();
        if (MidiDialogs().CloseBulkDumpDialog) MidiDialogs().CloseBulkDumpDialog();
    }
    void QueueEmpty() override {
        RecordingHost::QueueEmpty();
        if (MidiDialogs().QueueEmpty) MidiDialogs().QueueEmpty();
    }
    void MidiPortLost(bool output, std::string_view name, PortLoss why) override {
        RecordingHost::MidiPortLost(output, name, why);
        if (output && MidiDialogs().MidiOutputLost)
            MidiDialogs().MidiOutputLost(why == PortLoss::Connection
                                             ? "The connection to the unit was cut."
                                             : "The MIDI output port went away.");
    }
    void MidiOutputStalled(std::string_view name) override {
        RecordingHost::MidiOutputStalled(name);
        if (MidiDialogs().MidiOutputLost)
            MidiDialogs().MidiOutputLost("The MIDI system stopped taking messages.");
    }
};

class DialogTest : public ::testing::Test {
  public:
    DialogTest() {
        in.devices = {{"Unit In"}, {"Other In"}};
        out.devices = {{"Soft Synth", 0}, {"Unit Out"}, {"Other Out"}};
        MidiSettings& s = midi.Settings();
        s.MidiInPortID = 0;
        s.MidiInPortName = "Unit In";
        s.MidiOutPortID = 1;
        s.MidiOutPortName = "Unit Out";
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.ini"));
        for (const char* key : {"Input", "Output", "Multi"}) CreateRegistryKey(*store, key);
        InstallMidiDialogs(&midi, store.get(), nullptr);
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m.text);
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~DialogTest() override {
        SetMessageHandler(previous);
        MidiDialogs() = {};
        Settle();
    }

    // Lets windows closed with delete-on-close go.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Deliver(MidiMessage m) {
        in.Deliver(std::move(m));
        midi.ProcessMidiInput();
    }

    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    DialogHost host;
    MidiTransport midi{clock, in, out, host};
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::deque<MsgAnswer> answers;
    std::vector<QString> boxes;
    MessageHandler previous;
};

inline MidiMessage SysEx(std::size_t length, uint8_t fill = 0x11) {
    MidiMessage m(length, fill);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

} // namespace rw
