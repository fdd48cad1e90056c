// The librarian window on the offscreen platform: documents opened through the one
// opening road into the main window, real mouse and key events, and every message the
// selected patch sends arriving at a loopback MIDI port.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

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

namespace rw {
namespace {

using test::Join;
using test::SetOf;

// A patch whose name is all blanks, so its cell shows no text over the box colour.
Bytes BlankNamed(int model, int bank, int num) {
    PatchPtr p = test::SamplePatch(model, bank, num, 3);
    const NameField name = PatchNameField(model);
    for (int i = 0; i < name.length; ++i) p->Data(name.start + i, ' ');
    return test::PatchStream(*p, model);
}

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
        out.devices = {{"unit"}};
        transport = std::make_unique<MidiTransport>(clock, in, out, host);
        transport->Settings().MidiOutPortID = 0;
        transport->Settings().DeviceID = 0x10;
        InstallSyxForms(mdi->Area(), transport.get());
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    void TearDown() override {
        mdi->Area()->closeAllSubWindows();
        SetMessageHandler(previous);
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        CloseCancelled = false;
    }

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
        FileBuffer = bytes;
        BufferState = BufferMidiIn;
        OpenDocument("", "", true, DocumentByName, setCreator);
        return Newest();
    }
    SyxForm* Newest() const {
        const QList<QWidget*> all = SyxForms.Windows();
        return all.isEmpty() ? nullptr : qobject_cast<SyxForm*>(all.back());
    }
    // What the queue sends from now on, all of it.
    std::vector<MidiMessage> Sent() {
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
void ExpectPatchAt(const std::vector<MidiMessage>& sent, const cPatch& p, int model,
                   uint32_t base) {
    const auto blocks = MessageBlocks(model);
    ASSERT_EQ(sent.size(), blocks.size());
    const auto bytes = p.Patch();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        Bytes data(bytes.begin() + blocks[k].start,
                   bytes.begin() + blocks[k].start + blocks[k].length);
        for (uint8_t& b : data) b = b >= 0x80 ? 0 : b;
        EXPECT_EQ(sent[k], BuildDataSetMessage(0x10, model, base + uint32_t(k) * 0x100, data))
            << "block " << k;
    }
}

TEST_F(SyxFormTest, AClickSendsThePatchOfEachModelToTheEditBuffer) {
    struct Case {
        int model;
        uint32_t base;
        std::size_t messages;
    };
    for (const Case c :
         {Case{6, 0x0B000000, 23}, Case{3, 0x0C000000, 23}, Case{5, 0x0B000000, 6}}) {
        SyxForm* form =
            Open(QString("set%1.syx").arg(c.model), SetOf(c.model, {{0, 0}, {0, 1}, {2, 3}}));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(Sent().empty()) << "opening sends nothing";
        Click(form, 0, 1);
        const auto sent = Sent();
        EXPECT_EQ(sent.size(), c.messages) << c.model;
        ExpectPatchAt(sent, *form->OnePatch(2), c.model, c.base);
        EXPECT_EQ(form->Set().CurrentPatch(), 2);
        EXPECT_EQ(
            form->Details()->OriPatchNum(),
            QString::fromStdString(form->OnePatch(2)->Number() + ": " + form->OnePatch(2)->Name()));
        EXPECT_EQ(form->Details()->ModelCaption(), QString("GT-%1").arg(c.model));
    }
}

TEST_F(SyxFormTest, ARepeatedClickSpaceAndEnterEachSendOnceMore) {
    SyxForm* form = Open("a.syx", SetOf(6, {{0, 0}, {0, 1}, {1, 2}}));
    form->setFocus();
    Click(form, 0, 0);
    ASSERT_EQ(Sent().size(), 23u);
    Click(form, 0, 0);
    EXPECT_EQ(Sent().size(), 23u);
    QTest::keyClick(form, Qt::Key_Space);
    EXPECT_EQ(Sent().size(), 23u);
    QTest::keyClick(form, Qt::Key_Return);
    const auto next = Sent();
    EXPECT_EQ(form->Set().CurrentPatch(), 2);
    ExpectPatchAt(next, *form->OnePatch(2), 6, 0x0B000000);
    Click(form, 0, 2); // an empty cell: the factory copy, not sent
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Set().Count(), 4);
    EXPECT_TRUE(form->SaveStatus());
    Click(form, 0, 1, Qt::RightButton); // the editor is not there yet: nothing
    Click(form, 0, 3, Qt::RightButton);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SyxFormTest, SpaceWithoutASelectionClearsAndSendsNothing) {
    SyxForm* form = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    form->setFocus();
    QTest::keyClick(form, Qt::Key_Space);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Details()->DetailLine(0), "");
    EXPECT_EQ(form->Details()->BlockName(0), "SFX");
}

TEST_F(SyxFormTest, ComingBackFromAnotherWindowSendsTheCurrentPatchOnce) {
    SyxForm* first = Open("a.syx", SetOf(6, {{0, 0}, {0, 1}}));
    QMdiSubWindow* firstFrame = mdi->Area()->activeSubWindow();
    Click(first, 0, 1);
    Sent();
    SyxForm* second = Open("b.syx", SetOf(3, {{0, 0}}));
    QMdiSubWindow* secondFrame = mdi->Area()->activeSubWindow();
    ASSERT_NE(firstFrame, secondFrame);
    EXPECT_TRUE(Sent().empty()) << "a first activation sends nothing";
    mdi->Area()->setActiveSubWindow(firstFrame);
    ExpectPatchAt(Sent(), *first->OnePatch(2), 6, 0x0B000000);
    mdi->Area()->setActiveSubWindow(secondFrame);
    EXPECT_TRUE(Sent().empty()) << "nothing is selected there";
    (void)second;
}

TEST_F(SyxFormTest, WithoutAnOutputPortNothingIsSent) {
    transport->Settings().MidiOutPortID = NoMidiPort;
    SyxForm* form = Open("a.syx", SetOf(5, {{0, 0}}));
    Click(form, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(form->Details()->OriPatchNum().isEmpty());
}

TEST_F(SyxFormTest, CaptionsOfOpenedSets) {
    NewFileModel = 5;
    OpenDocument("", "", false, DocumentSyx, false);
    const QString key = Newest()->MyKey();
    EXPECT_EQ(Newest()->Caption(), "New GT-5 - " + key);
    EXPECT_FALSE(Newest()->SaveStatus());

    SyxForm* dump = OpenFromMemory(SetOf(6, {{0, 0}, {0, 1}}), true);
    EXPECT_EQ(dump->Caption(), "Patch Set - from GT-6");
    EXPECT_TRUE(dump->Details()->SaveFlagShown());
    EXPECT_EQ(std::get<std::string>(dump->SysInfo(InfoCreatedBy)), Settings.UserName);
    EXPECT_EQ(BufferState, BufferIdle);

    SyxForm* mixed = Open("mixed.syx", Join({test::ZeroPatch(5, 0, 0), test::ZeroPatch(3, 1, 0)}));
    EXPECT_EQ(mixed->Caption(), "Patch Set - mixed.syx");
    mixed->PatchNumber(2);
    Click(mixed, 1, 0);
    EXPECT_TRUE(mixed->Details()->isVisible());
}

TEST_F(SyxFormTest, TheSelectedCellIsDrawnInTheCurrentColour) {
    SyxForm* form = Open("a.syx", Join({BlankNamed(6, 0, 0), BlankNamed(6, 0, 1)}));
    Click(form, 0, 1);
    const QImage image = form->grab().toImage();
    const QPoint inside = form->CellCentre(0, 1);
    const QPoint other = form->CellCentre(0, 0);
    EXPECT_EQ(image.pixelColor(inside), FromWinColour(int32_t(Settings.Colours.CurrentBoxColour)));
    EXPECT_EQ(image.pixelColor(other), FromWinColour(int32_t(Settings.Colours.StoredBoxColour)));
    Settings.Colours.CurrentBoxColour = 0x0000FF; // red, read at the next drawing
    form->repaint();
    EXPECT_EQ(form->grab().toImage().pixelColor(inside), QColor(255, 0, 0));
}

TEST_F(SyxFormTest, TheCloseQuestionFollowsTheAnswerAndItsOwnSave) {
    SyxForm* form = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    QMdiSubWindow* frame = mdi->Area()->activeSubWindow();
    ASSERT_TRUE(form->SaveStatus());

    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(CloseCancelled);
    EXPECT_EQ(boxes.back().text, "Save " + form->Caption());
    EXPECT_EQ(boxes.back().helpTopic, 2001);

    // Yes, then Cancel in the save dialog: the window stays.
    CloseCancelled = false;
    answers = {MsgAnswer::Yes};
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(CloseCancelled);

    // Yes and a good save: the window closes though an earlier save failed.
    const QString path = dir.filePath("kept.syx");
    answers = {MsgAnswer::Yes};
    QTimer::singleShot(0, [path] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            d->selectFile(path);
            static_cast<QDialog*>(d)->accept();
        }
    });
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(QFile::exists(path));
    QApplication::processEvents();
    EXPECT_EQ(SyxForms.Count(), 0);

    SyxForm* other = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    answers = {MsgAnswer::No};
    EXPECT_TRUE(mdi->Area()->activeSubWindow()->close());
    (void)other;
}

TEST_F(SyxFormTest, AConvertedSetReportsAndKeepsItsSelection) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(3, 0, 0), test::ZeroPatch(3, 1, 1)}));
    Click(form, 1, 1);
    Sent();
    form->ConvertTo(5);
    EXPECT_EQ(boxes.back().text,
              "Format conversion complete\r\nThere were no conversion problems.");
    EXPECT_EQ(boxes.back().helpTopic, 2018);
    EXPECT_EQ(form->Caption(), "Patch Set - a.syx");
    EXPECT_TRUE(form->SaveStatus());
    ExpectPatchAt(Sent(), *form->OnePatch(2), 5, 0x0B000000);
    EXPECT_EQ(form->Details()->ModelCaption(), "GT-5");
    EXPECT_EQ(form->VScroll1()->maximum(), 20 - form->LastVisibleRow());
}

TEST_F(SyxFormTest, PageKeysAndTheWheelScrollWithinTheRange) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    form->setFocus();
    QScrollBar* bar = form->VScroll1();
    ASSERT_EQ(form->LastVisibleRow(), 10);
    ASSERT_EQ(bar->maximum(), 25);
    QTest::keyClick(form, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);
    for (int k = 0; k < 5; ++k) QTest::keyClick(form, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), 25);
    QWheelEvent away(QPointF(10, 10), form->mapToGlobal(QPointF(10, 10)), {}, {0, 240},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form, &away);
    EXPECT_EQ(bar->value(), 23) << "two notches away from the user show earlier rows";
    // Scrolled to the end the last screen row is the temporary row, with one cell.
    bar->setValue(25);
    Click(form, 10, 1);
    Click(form, 10, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Set().Count(), 1) << "no factory copy into the temporary row";
}

TEST_F(SyxFormTest, TheDetailsButtonFollowsTheCurrentPatch) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(6, 0, 0), test::ZeroPatch(3, 0, 1)}));
    form->OnePatch(2)->ErrorFlags(0x20 | 0x1);
    Click(form, 0, 1);
    QList<SideButton*> buttons = form->findChildren<SideButton*>();
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [form](SideButton* b) { return b->parentWidget() == form; });
    ASSERT_NE(it, buttons.end());
    SideButton* details = *it;
    EXPECT_TRUE(details->isVisible());
    QTest::mouseClick(details, Qt::LeftButton);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.toStdString(), ConversionErrorText(0x21));
    EXPECT_EQ(boxes.back().helpTopic, 2003);
    // A press, a move off and a release there runs nothing.
    const std::size_t shown = boxes.size();
    QTest::mousePress(details, Qt::LeftButton);
    QMouseEvent off(QEvent::MouseMove, QPointF(-5, -5), details->mapToGlobal(QPointF(-5, -5)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(details, &off);
    EXPECT_FALSE(details->IsPressed());
    QTest::mouseRelease(details, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(boxes.size(), shown);

    Click(form, 0, 0); // a patch in its own model
    EXPECT_FALSE(details->isVisible());
}

TEST_F(SyxFormTest, AReportOpensInATextWindowAlsoWhileTheBufferIsBusy) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(6, 0, 0), test::ZeroPatch(6, 1, 1)}));
    form->OnePatch(2)->ErrorFlags(0x20);
    BufferState = BufferMidiIn; // a bulk dump coming in
    form->ConvertTo(3);
    BufferState = BufferIdle;
    QStringList titles;
    for (QMdiSubWindow* w : mdi->Area()->subWindowList()) titles << w->windowTitle();
    EXPECT_TRUE(titles.filter("Patch Set - a.syx conversion errors").size() == 1)
        << titles.join("|").toStdString();
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace rw
