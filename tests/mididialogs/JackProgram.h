#pragma once
// The whole program over a JACK server on the dummy driver: its main window with real
// RtMidi ports, against simulated units on JACK ports of their own; the server can stop
// and start again under it.

#include "../librarian/Fixtures.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "mididialogs/BulkDumpForm.h"
#include "mididialogs/BulkSendForm.h"
#include "mididialogs/MidiDialogsInstall.h"
#include "patchdata/AddressMap.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/MidiDialogs.h"
#include "shell/StatusPanel.h"
#include "shell/SyxForms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rw {

template <class F> bool RunUntil(F done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Delivers what the window has posted to itself (the boxes it tells after a call).
inline void DeliverPosted() {
    QCoreApplication::sendPostedEvents();
}

inline void Shoot(QWidget* dialog, const char* name) {
    const QByteArray folder = qgetenv("RIGWRIGHT_SCREENSHOTS");
    if (folder.isEmpty() || !dialog) return;
    dialog->repaint();
    dialog->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QString(".png")));
}

inline int Accepted(JackUnit& unit) {
    return unit.With([](SimulatedUnit& u) { return u.Accepted(); });
}

// The first count slots of a set, bank by bank.
inline std::vector<std::pair<int, int>> Cells(int count) {
    std::vector<std::pair<int, int>> cells;
    for (int slot = 0; slot < count; ++slot) cells.emplace_back(slot / 4, slot % 4);
    return cells;
}

// Whether the unit's edit buffer holds the set's current patch.
inline bool PlaysCurrent(JackUnit& unit, SyxForm* set) {
    const auto current = set->OnePatch(set->Set().CurrentPatch())->Patch();
    return unit.With([&](SimulatedUnit& u) { return u.PatchAt(EditBuffer(FormatGT6)); }) == current;
}

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        test::NeedModelData();
        server_ = std::make_unique<JackServer>();
        ASSERT_TRUE(server_->Running()) << "jackd did not come up";
        qputenv("RIGWRIGHT_MIDI_API", "jack");
        ReleaseFileBuffer();
        store_ = std::make_unique<RegistryStore>(dir_.filePath("Rigwright.ini"));
        mdi = std::make_unique<MDI>(*store_);
        mdi->show();
        InstallSyxForms();
        InstallMidiDialogs();
        // Closing a set received from the unit asks whether to save it: no.
        previous_ = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m.text);
            return MsgAnswer::No;
        });
    }
    void TearDown() override {
        if (!mdi) return;
        SetMessageHandler(previous_);
        mdi.reset();
        MidiDialogs() = {};
        qunsetenv("RIGWRIGHT_MIDI_API");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program talks to the unit's ports.
    void Connect(JackUnit& unit, int txRate = 15) {
        MidiSettings& s = mdi->Midi().Settings();
        s.MidiInPortID = 0;
        s.MidiInPortName = unit.OutputName();
        s.MidiOutPortID = 0;
        s.MidiOutPortName = unit.InputName();
        s.BulkRxMode = false; // OK ends the receive
        s.TxRate = txRate;
        mdi->Midi().CheckMidiSettings();
        ASSERT_EQ(s.MidiInPortName, unit.OutputName());
        ASSERT_EQ(s.MidiOutPortName, unit.InputName());
        mdi->CheckFileMenus(mdi.get(), 0);
    }
    SyxForm* OnlySet() const {
        const QList<QWidget*> sets = SyxForms.Windows();
        return sets.size() == 1 ? qobject_cast<SyxForm*>(sets.front()) : nullptr;
    }
    void ExpectAllPutAway() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(BulkDumpDialog(), nullptr);
        EXPECT_EQ(BufferState, BufferIdle);
        EXPECT_FALSE(mdi->Midi().InputPort().IsOpen());
        EXPECT_EQ(mdi->PanelText(MDI::PanelRx), "");
    }
    // Opens a set of the cells as received data would open.
    SyxForm* OpenSet(int model, const std::vector<std::pair<int, int>>& cells) {
        Bytes bytes;
        int seed = 1;
        for (const auto& [bank, num] : cells) {
            const Bytes one =
                test::PatchStream(*test::SamplePatch(model, bank, num, seed++), model);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        mdi->OpenReceivedDump(bytes);
        return OnlySet();
    }
    // Connects to the unit, opens a GT-6 set of the cells with its bulk send dialog, and
    // lets the set's own current patch go to the unit first.
    BulkSendForm* ReadyToSend(JackUnit& unit, const std::vector<std::pair<int, int>>& cells) {
        Connect(unit);
        BulkSendForm* dialog = OpenAndSend(FormatGT6, cells);
        QueuedArrived(unit);
        return dialog;
    }
    // Until every message queued so far (the set's own current patch, sent as it opens)
    // has reached unit: the queue is empty, the output closed once idle, and the unit's
    // cycles have run.
    bool QueuedArrived(JackUnit& unit, int timeoutMs = 5000) {
        MidiTransport& m = mdi->Midi();
        return RunUntil([&] { return m.SysExQueueCount() == 0 && !m.OutputPort().IsOpen(); },
                        timeoutMs) &&
               CyclesPass(unit, 4);
    }
    // Runs the event loop while unit's input runs count process cycles: what was on its
    // way to the unit has come by then.
    static bool CyclesPass(JackUnit& unit, uint64_t count) {
        const uint64_t from = unit.Cycles();
        return RunUntil([&] { return unit.Cycles() >= from + count; }, 20000);
    }
    // A unit of the test's own that the program talks to, a GT-6 set of the unit's first
    // count slots open on it, and the status bar's port sign.
    struct UnitAndSet {
        std::unique_ptr<JackUnit> unit;
        SyxForm* set = nullptr;
        const StatusPanel* sign = nullptr;
    };
    void OpenOnUnit(UnitAndSet& on, int count) {
        on.unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        Connect(*on.unit);
        on.set = OpenSet(FormatGT6, Cells(count));
        ASSERT_NE(on.set, nullptr);
        on.sign = mdi->findChild<StatusPanel*>("MidiPortSign");
        ASSERT_NE(on.sign, nullptr);
    }
    // Opens the set and shows its bulk send dialog through File > Send.
    BulkSendForm* OpenAndSend(int model, const std::vector<std::pair<int, int>>& cells) {
        if (!OpenSet(model, cells)) return nullptr;
        mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().front());
        mdi->Menus().mnuSendToGT->trigger();
        const auto dialogs = mdi->findChildren<BulkSendForm*>();
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }
    // The server stops: the test's own units must be gone by then, as their clients
    // cannot close once it is.
    void StopServer() { server_.reset(); }
    JackServer& Server() { return *server_; }
    void StartServer(int portMax = 0) {
        server_ = std::make_unique<JackServer>(portMax);
        ASSERT_TRUE(server_->Running()) << "jackd did not come up again";
    }
    void CloseSets() {
        for (QMdiSubWindow* w : mdi->Area()->subWindowList()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<MDI> mdi;
    std::unique_ptr<RegistryStore> store_;
    std::vector<QString> boxes; // the texts of the boxes shown

  private:
    std::unique_ptr<JackServer> server_;
    QTemporaryDir dir_;
    MessageHandler previous_;
};

} // namespace rw
