/*
 * Runs librarian tests against a real main window while replacing what lies outside it: settings
 * go to a store in a temporary folder, MIDI output to a loopback port, time to a clock moved by
 * hand, and message boxes to a handler that records and answers them. A test opens a set from a
 * file or from memory, acts on the form it gets back, then reads the recorded boxes or the
 * messages sent. Some of the state is global, so set-up fills it and tear-down puts part of it
 * back for the next test.
 */
#pragma once
// The librarian window's test fixture: a main window on the offscreen platform, the
// one document-opening code path into it, a loopback MIDI port that records what the selected patch
// sends, and scripted answers for the message boxes.

#include "Fixtures.h"
#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "controls/WinColour.h"
#include "conversion/ConversionErrors.h"
#include "librarian/DetailsPanel.h"
#include "librarian/SideButton.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "patchdata/BlockTables.h"
#include "platform/MessageBox.h"
#include "platform/MidiLoopback.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace rw {

using test::Join;
using test::SetOf;

// A patch whose name is all blanks, so its cell shows no text over the box colour.
inline Bytes BlankNamed(int model, int bank, int num) {
    PatchPtr p = test::SamplePatch(model, bank, num, 3);
    const NameField name = PatchNameField(model);
    // Overwrites the full length of the name field, so nothing of the sample's own name is left
    // behind the blanks.
    for (int i = 0; i < name.length; ++i) p->Data(name.start + i, ' ');
    return test::PatchStream(*p, model);
}

// Members are destroyed in reverse order of declaration: the transport goes before the clock,
// ports and host it was built on, and the temporary folder goes last.
class SyxFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::NeedModelData();
        Settings.Colours = DefaultColours();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        mdi->resize(1400, 1000);
        mdi->show();
        // The list's one entry is index 0, the output port chosen below.
        out.devices = {{"unit"}};
        transport = std::make_unique<MidiTransport>(clock, in, out, host);
        transport->Settings().MidiOutPortID = 0;
        transport->Settings().DeviceID = 0x10;
        InstallSyxForms(mdi->Area(), transport.get());
        // Answers are used up from the front, one per box; once none are left, each further box
        // gets Ok. The handler captures this fixture, so it must not stay installed after the
        // test.
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    void TearDown() override {
        // Closed while the scripted handler is still in place, so a box raised by closing is
        // answered by it.
        mdi->Area()->closeAllSubWindows();
        SetMessageHandler(previous);
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        CloseCancelled = false;
    }

    // A second write under the same name replaces the first. The file is closed as the function
    // returns, so the bytes are on disk before a caller opens the path.
    QString Write(const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    SyxForm* Open(const QString& name, const Bytes& bytes) {
        const QString path = Write(name, bytes);
        OpenDocument(path, path, false, DocumentByName, false);
        return Newest();
    }
    SyxForm* OpenFromMemory(const Bytes& bytes, bool setCreator) {
        // The buffer and its state are globals and must be set before the call, which is given no
        // path.
        FileBuffer = bytes;
        BufferState = BufferMidiIn;
        OpenDocument("", "", true, DocumentByName, setCreator);
        return Newest();
    }
    // Null if no window is listed or the last one listed is not a SyxForm, so check the result
    // before using it.
    SyxForm* Newest() const {
        const QList<QWidget*> all = SyxForms.Windows();
        return all.isEmpty() ? nullptr : qobject_cast<SyxForm*>(all.back());
    }
    // What the queue sends from now on, all of it.
    std::vector<MidiMessage> Sent() {
        // Moves the manual clock on by five seconds without waiting. With 3 messages already seen
        // and 5 recorded, the result is those at indices 3 and 4, and seen becomes 5.
        clock.AdvanceByMs(5000);
        std::vector<MidiMessage> got;
        for (std::size_t k = seen; k < out.sent.size(); ++k) got.push_back(out.sent[k].message);
        seen = out.sent.size();
        return got;
    }
    void Click(SyxForm* form, int screenRow, int col, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(form, b, Qt::NoModifier, form->CellCentre(screenRow, col));
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost host;
    std::unique_ptr<MidiTransport> transport;
    std::size_t seen = 0;
    MessageHandler previous;
    std::vector<Message> boxes;
    std::vector<MsgAnswer> answers;
};

// Each message is the patch's next block at the edit buffer, in block order.
inline void ExpectPatchAt(const std::vector<MidiMessage>& sent, const cPatch& p, int model,
                          uint32_t base) {
    const auto blocks = MessageBlocks(model);
    // Stops here on a mismatch, since the loop indexes sent by block number; the calling test
    // itself runs on.
    ASSERT_EQ(sent.size(), blocks.size());
    const auto bytes = p.Patch();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        Bytes data(bytes.begin() + blocks[k].start,
                   bytes.begin() + blocks[k].start + blocks[k].length);
        // MIDI data bytes hold seven bits, so 0x7F is expected unchanged but 0x80 and above as 0.
        for (uint8_t& b : data) b = b >= 0x80 ? 0 : b;
        // Blocks lie 0x100 apart: the third, k = 2, is expected at base + 0x200. The 0x10 matches
        // the DeviceID set in SetUp.
        EXPECT_EQ(sent[k], BuildDataSetMessage(0x10, model, base + uint32_t(k) * 0x100, data))
            << "block " << k;
    }
}

} // namespace rw
