// One failure met by the save of a set window, of an archive window and of a text: every
// box says it in the same words, with the same icon, buttons and help page.

#include <functional>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../librarian/Fixtures.h"
#include "../patchdata/FileSizeLimit.h"
#include "TestPrint.h"
#include "ZipFixture.h"
#include "archive/SaveZipAs.h"
#include "archive/ZipForm.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/PathHelpers.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

using namespace rw;
using namespace rw::test;

namespace {

// Runs an MDI window on a settings store and a start-up folder inside a temporary directory, and
// records message boxes instead of showing them. TearDown resets the program-wide state that the
// tests touch, since later tests in the same process share it.
class SaveFailedBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NeedModelData();
        ReleaseFileBuffer();
        Settings.StartupDirectory = dir.path();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        mdi->show();
        InstallSyxForms(mdi->Area(), &mdi->Midi());
        InstallZipForms(mdi->Area());
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            return MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        // An unsaved archive's temporary file is removed before the windows close, as its name is
        // read from the form.
        for (QMdiSubWindow* child : mdi->Area()->subWindowList())
            if (auto* zip = qobject_cast<ZipForm*>(child->widget()); zip && zip->Unsaved())
                QFile::remove(zip->ActualFileName());
        // Closed while the recording handler is still set, so that a question asked on closing is
        // answered without a user.
        mdi->Area()->closeAllSubWindows();
        SetMessageHandler(previous);
        SetZipFileChooser({});
        DocumentWindows() = {};
        mdi.reset();
        Settings.StartupDirectory.clear();
        CloseCancelled = false;
        ReleaseFileBuffer();
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    MessageHandler previous;
    std::vector<Message> boxes;
};

TEST_F(SaveFailedBoxTest, ADiskThatFillsUpReadsTheSameInTheSetTheArchiveAndTheTextWindow) {
    const Bytes set = SetOf(6, {{0, 0}, {0, 1}});
    // Each save is held back in a function, so that the loop can clear the boxes and read the
    // target before the window opens.
    struct Case {
        const char* window;
        QString target;
        std::function<bool()> save; // opens the window and saves it at target
    };
    const QString setFile = dir.filePath("set.syx");
    const QString zipFile = dir.filePath("kept.zip");
    WriteBytes(setFile.toStdString(), set);
    const QString textFile = dir.filePath("notes.txt");
    // The targets start with contents of their own, so that a failed save which cut or replaced
    // them would show in the comparison below.
    WriteBytes(zipFile.toStdString(), {'o', 'l', 'd'});
    WriteBytes(textFile.toStdString(), {'o', 'l', 'd'});
    const Case cases[] = {
        {"set window", setFile,
         [&] {
             OpenDocument(setFile, setFile, false, DocumentByName, false);
             auto* form = qobject_cast<SyxForm*>(SyxForms.Windows().back());
             form->SaveStatus(true);
             // Made after the window is open and gone when this function returns, so the limit
             // bears on the save and not on the opening or the later cases.
             FileSizeLimit full(100); // less than one patch
             return form->SaveFile(false);
         }},
        {"archive window", zipFile,
         [&] {
             // The archive comes from FileBuffer, as after a download, and not from the target
             // file; the chooser set below names where it is to be saved.
             FileBuffer = MakeZip({{"set.syx", std::string(set.begin(), set.end())}});
             BufferState = BufferWebDownload;
             OpenDocument("sets.zip", "http://127.0.0.1/files/sets.zip", true, DocumentByName,
                          false);
             auto* form = qobject_cast<ZipForm*>(mdi->Area()->subWindowList().back()->widget());
             SetZipFileChooser([&](const QString&) { return std::optional<QString>(zipFile); });
             FileSizeLimit full(100);
             return form->SaveFile();
         }},
        {"text window", textFile,
         [&] {
             QString name = textFile;
             FileSizeLimit full(100);
             // 200 characters can't fit in 100 bytes, so this write has to fail as well.
             return SaveTextFile(name, QString(200, 'x'), false);
         }},
    };
    for (const Case& c : cases) {
        boxes.clear();
        const std::vector<uint8_t> before = ReadBytes(c.target.toStdString());
        EXPECT_FALSE(c.save()) << c.window;
        EXPECT_EQ(ReadBytes(c.target.toStdString()), before) << c.window;
        // Fatal, unlike the checks around it: without a recorded box, boxes[0] below would not
        // exist.
        ASSERT_EQ(boxes.size(), 1u) << c.window;
        // Only the path varies between the cases; the wording ends in the system's text for a
        // write past the file size limit.
        EXPECT_EQ(boxes[0].text,
                  "File save error\r\nCannot save \"" + c.target + "\": File too large")
            << c.window;
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation) << c.window;
        EXPECT_EQ(boxes[0].buttons, MsgButtons::Ok) << c.window;
        EXPECT_EQ(boxes[0].helpTopic, 2011) << c.window;
    }
}

} // namespace
