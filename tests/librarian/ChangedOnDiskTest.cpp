// A set window saves over its file only as it read or last saved it: a file another
// program wrote since is written over only when the user says so, whichever way the
// save came to the file.
#include "../shell/DialogDriver.h"
#include "../shell/TestPrint.h"
#include "WindowFixture.h"

#include <filesystem>

#include <unistd.h>

#include <QAction>
#include <QPointer>

#include "../filewriter/WriterFixtures.h"
#include "filewriter/FileStamp.h"
#include "shell/ChangedFileQuestion.h"

namespace rw {

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST_F(SyxFormTest, SaveOverAFileWrittenSinceItWasOpenedAsksFirst) {
    SyxForm* form = Open("set.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_NE(form, nullptr);
    const Bytes theirs = SetOf(6, {{2, 2}});
    Write("set.syx", theirs);
    form->SaveStatus(true);
    const QString question = ChangedOnDiskQuestion(dir.filePath("set.syx"), false);

    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(form->SaveFile(false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::SaveAnywaySaveAsCancel);
    QFile file(dir.filePath("set.syx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray(reinterpret_cast<const char*>(theirs.data()), qsizetype(theirs.size())));
    file.close();
    EXPECT_TRUE(form->SaveStatus());

    answers = {MsgAnswer::Yes};
    boxes.clear();
    EXPECT_TRUE(form->SaveFile(false));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(form->SaveStatus());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), qint64(theirs.size())) << "the window's two patches";
}

// The set's name was turned into a link to another file since the window read it (in a
// folder a band shares, by a band member): the question names the file it leads to now.
TEST_F(SyxFormTest, ASetWhoseNameNowLeadsToAnotherFileNamesThatFile) {
    SyxForm* form = Open("set.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_NE(form, nullptr);
    const Bytes private_ = SetOf(6, {{4, 4}});
    const std::string set = QFile::encodeName(dir.filePath("set.syx")).toStdString();
    const std::string mine = QFile::encodeName(Write("mine.syx", private_)).toStdString();
    std::filesystem::remove(set);
    std::filesystem::create_symlink(mine, set);
    form->SaveStatus(true);

    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(form->SaveFile(false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ChangedOnDiskQuestion(dir.filePath("set.syx"), false, 0,
                                                   QFile::decodeName(mine.c_str())));
    EXPECT_TRUE(boxes[0].text.contains("now leads to another file")) << boxes[0].text.toStdString();
    EXPECT_EQ(test::ReadFile(mine), private_);
    EXPECT_TRUE(std::filesystem::is_symlink(set));
}

// Another user let into the folder makes the set 1 GB after the window read it (sparse:
// 16 kB on disk). Before a save keeps a copy of all of it, the question names its size.
TEST_F(SyxFormTest, ASetGrownPastWhatTheProgramReadsIsNamedByItsSizeBeforeItIsSavedOver) {
    test::StateFolder state(QFile::encodeName(dir.filePath("state")).toStdString());
    SyxForm* form = Open("set.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_NE(form, nullptr);
    const std::string path = QFile::encodeName(dir.filePath("set.syx")).toStdString();
    std::filesystem::create_hard_link(path, path + ".gig"); // saved in place, backed up
    ASSERT_EQ(::truncate(path.c_str(), off_t(1) << 30), 0);
    form->SaveStatus(true);

    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(form->SaveFile(false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              ChangedOnDiskQuestion(dir.filePath("set.syx"), false, uint64_t(1) << 30));
    EXPECT_TRUE(boxes[0].text.contains("1,073,741,824 bytes (1 GB)"))
        << boxes[0].text.toStdString();
    EXPECT_EQ(std::filesystem::file_size(path), uint64_t(1) << 30);
    EXPECT_EQ(state.Left(), std::vector<std::string>{});
}

// A band member saved his version of the shared set while this window had it open:
// however this window's save comes to the file (its own name through the save dialog
// at a close, an Exit, the main window's close, or a plug-in's save), it asks first,
// naming the file with its folder, and Cancel leaves his version as it is.
TEST_F(SyxFormTest, EveryWayASaveComesToAChangedFileAsksFirst) {
    struct Way {
        const char* name;
        bool dialog; // the save asks for the name, and the user keeps the file's own
        std::function<void(SyxForm&)> save;
    };
    const Way ways[] = {
        {"File > Save", false, [this](SyxForm&) { mdi->Menus().mnuFileSave->trigger(); }},
        {"File > Save As", true, [this](SyxForm&) { mdi->Menus().mnuFileSaveAs->trigger(); }},
        {"File > Close", true, [this](SyxForm&) { mdi->Menus().mnuFileClose->trigger(); }},
        {"File > Exit", true, [this](SyxForm&) { mdi->Menus().mnuFileExit->trigger(); }},
        {"main window closed", true, [this](SyxForm&) { mdi->close(); }},
        {"a plug-in's save", false,
         [](SyxForm& form) { static_cast<IDocumentWindow&>(form).SaveFile(false); }},
    };
    for (const Way& way : ways) {
        SyxForm* form = Open("set.syx", SetOf(6, {{0, 0}, {0, 1}, {1, 0}}));
        ASSERT_NE(form, nullptr);
        const QString path = dir.filePath("set.syx");
        form->Data(20, -1, 1); // nothing selected: nothing is written
        form->SaveStatus(true);
        const QString theirs = Write("set.syx", test::FullSet(6));
        const QByteArray before = Read(theirs);
        QStringList asked;
        SetMessageHandler([&](const Message& m) {
            asked << m.text;
            return m.text.startsWith("Save ") ? MsgAnswer::Yes : MsgAnswer::Cancel;
        });
        if (way.dialog) WhenShown<QFileDialog>([&](QFileDialog& d) { ChooseAndReplace(d, path); });
        CloseCancelled = false;
        QPointer<SyxForm> alive(form);
        mdi->Area()->setActiveSubWindow(form->Frame());
        way.save(*form);
        QApplication::processEvents();
        StopDialogWatches();

        EXPECT_TRUE(asked.contains(ChangedOnDiskQuestion(path, false)))
            << way.name << ": " << asked.join(" | ").toStdString();
        EXPECT_EQ(Read(theirs), before) << way.name << ": his version is lost";
        ASSERT_FALSE(alive.isNull()) << way.name;
        EXPECT_TRUE(alive->SaveStatus()) << way.name;
        EXPECT_TRUE(mdi->isVisible()) << way.name;
        SetMessageHandler([](const Message&) { return MsgAnswer::No; });
        form->Frame()->close();
    }
}

} // namespace rw
