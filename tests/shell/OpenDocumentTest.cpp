/*
 * Runs OpenDocument over files on disk, named pipes and bytes already in memory, and checks which
 * window it makes, which boxes it shows and what is left in the shared buffer. The fixture's made
 * and boxes lists record the results, while answers and onBox steer what happens during a box.
 * FileBuffer and BufferState are globals, so a test that plays another owner sets them before its
 * call. A disk open asks about a foreign buffer or leaves it alone, whereas a memory open takes
 * the bytes over and frees them.
 */
#include "shell/OpenDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MessageBox.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/SyxForms.h"

#include "OpenDocumentFixture.h"

using namespace rw;

using rw::test::Made;
using rw::test::OpenDocumentTest;

namespace {

// Stops at the first NUL because the length comes from strlen, so data holding zero bytes has to
// be built with an explicit length instead.
std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

} // namespace

// The last ending decides, whatever its case, and the dot is part of it: ".syx" is a set but "syx"
// is not, and "a.syx.bak" stays undecided. The empty name counts as a set, which fits the unnamed
// opens further down that expect a syx window.
TEST(DocumentType, ByTheEndOfTheName) {
    const QChar nul(0);
    const std::pair<QString, int16_t> cases[] = {
        {"SONGS.SYX", DocumentSyx},    {"a.SyX", DocumentSyx},      {"", DocumentSyx},
        {"x.zip", DocumentZip},        {"notes.TXT", DocumentText}, {"readme", DocumentByName},
        {"syx", DocumentByName},       {".syx", DocumentSyx},       {"http://x/y.zip", DocumentZip},
        {"a.syx.bak", DocumentByName},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(DocumentTypeOf(name), type) << name.toStdString();
}

TEST_F(OpenDocumentTest, AFileBecomesItsWindowAndTheBufferIsFreedAfter) {
    const QString syx = File("set.SYX", "\xF0\x41\xF7");
    const QString txt = File("notes.txt", "hello");
    OpenDocument(syx, syx, false, DocumentByName, false);
    // The name goes on after a NUL, so its last characters are "junk". A text window can come of
    // it only if the ending is judged on the part before the NUL.
    OpenDocument(txt + QChar(0) + "junk", txt + QChar(0) + "junk", false, DocumentByName, false);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].kind, "syx");
    EXPECT_EQ(made[0].data, Bytes("\xF0\x41\xF7"));
    // The maker gets a pointer to the bytes, so the buffer has to stay claimed until the window
    // has been made.
    EXPECT_EQ(made[0].stateWhileMaking, BufferFileRead);
    EXPECT_EQ(made[1].kind, "txt");
    EXPECT_EQ(made[1].fileName, txt) << "cut at the NUL";
    EXPECT_EQ(made[1].data, Bytes("hello"));
    EXPECT_FALSE(made[1].inMemory);
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_EQ(FileBuffer.capacity(), 0u) << "the memory is given back, not only emptied";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, KeysAreNeverUsedTwice) {
    const QString syx = File("a.syx", "x");
    for (int i = 0; i < 3; ++i) OpenDocument(syx, syx, false, DocumentByName, false);
    ASSERT_EQ(made.size(), 3u);
    // Skips the three letters of "Syx" to get the number. Later keys are compared with this one
    // and not with fixed values, since other opens in the same process may have moved the counter
    // on.
    const int first = made[0].key.mid(3).toInt();
    EXPECT_TRUE(made[0].key.startsWith("Syx"));
    EXPECT_EQ(made[1].key, QString("Syx%1").arg(first + 1));
    EXPECT_EQ(made[2].key, QString("Syx%1").arg(first + 2));
    // A window that closes frees its key, but the number goes on.
    QWidget w;
    SyxForms.Add(made[1].key, &w);
    SyxForms.Remove(made[1].key);
    // If the first number was 5, the keys so far are 5, 6 and 7. Key 6 has just been freed, yet
    // the next one must be 8.
    OpenDocument(syx, syx, false, DocumentByName, false);
    EXPECT_EQ(made[3].key, QString("Syx%1").arg(first + 3));
}

TEST_F(OpenDocumentTest, TheBusyQuestionAsksUntilTheBufferIsFree) {
    const QString syx = File("a.syx", "x");
    struct Case {
        std::vector<MsgAnswer> answers;
        int freeAfterBox; // the other owner finishes while this box is up (0: never)
        std::size_t boxes;
        bool opens;
    };
    // In the first case the buffer is still busy after box 1, so Retry brings up box 2. It is
    // released while that box is up, and the second Retry finds it free and opens the file.
    const Case cases[] = {
        {{MsgAnswer::Retry, MsgAnswer::Retry}, 2, 2, true},
        {{MsgAnswer::Retry}, 1, 1, true},
        {{MsgAnswer::Cancel}, 0, 1, false},
        {{MsgAnswer::Retry, MsgAnswer::Cancel}, 0, 2, false},
        {{MsgAnswer::Cancel}, 1, 1, false}, // Cancel wins even when the buffer came free
    };
    for (const Case& c : cases) {
        // The rounds share one fixture, so the records of the round before must go or the counts
        // below would add up.
        made.clear();
        boxes.clear();
        answers = c.answers;
        FileBuffer = Bytes("dump");
        BufferState = BufferMidiIn;
        // The hook gets the number of the box, counted from 1, which is why 0 in freeAfterBox
        // matches none. Releasing here imitates an owner that finishes while the user is still
        // reading the question.
        onBox = [&](int n) {
            if (n == c.freeAfterBox) ReleaseFileBuffer();
        };
        OpenDocument(syx, syx, false, DocumentByName, false);
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(made.size(), c.opens ? 1u : 0u);
        for (const Message& m : boxes) {
            EXPECT_EQ(m.text, "System is busy, try opening file again?");
            EXPECT_EQ(m.buttons, MsgButtons::RetryCancel);
            EXPECT_EQ(m.helpTopic, 2012);
        }
        // Where the hook released the buffer, the dump is already gone, so its survival is checked
        // just for the cases in which the owner kept it.
        if (!c.opens && c.freeAfterBox == 0) {
            EXPECT_EQ(BufferState, BufferMidiIn) << "the other owner keeps its buffer";
            EXPECT_EQ(FileBuffer, Bytes("dump"));
        }
    }
}

TEST_F(OpenDocumentTest, AFailedReadLeavesTheBufferFree) {
    // A folder whose name ends like a set gets past the choice of type, so that the failure comes
    // from the reading.
    QDir(dir.path()).mkdir("folder.syx");
    const QString cases[] = {dir.filePath("missing.syx"), File("empty.syx", ""),
                             dir.filePath("folder.syx")};
    // A file of no bytes counts as a failed read, just like a missing one. The state is checked
    // after each throw because a buffer left claimed would make the next open ask the busy
    // question.
    for (const QString& name : cases) {
        EXPECT_THROW(OpenDocument(name, name, false, DocumentByName, false), DocumentError)
            << name.toStdString();
        EXPECT_EQ(BufferState, BufferIdle) << name.toStdString();
        EXPECT_TRUE(FileBuffer.empty());
    }
    EXPECT_TRUE(made.empty());
    // The next open is not taken for busy.
    const QString good = File("good.syx", "x");
    OpenDocument(good, good, false, DocumentByName, false);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, AWindowThatFailsStillFreesTheBuffer) {
    // Replaces the window maker, which runs after the file has been read. The buffer is claimed by
    // then, so the release must also happen when an exception leaves the maker.
    DocumentWindows().Syx = [](const QString&, const QString&, const std::vector<uint8_t>*, bool,
                               bool) { throw DocumentError("no window"); };
    const QString syx = File("a.syx", "x");
    EXPECT_THROW(OpenDocument(syx, syx, false, DocumentByName, false), DocumentError);
    EXPECT_EQ(BufferState, BufferIdle);

    // Any other failure reaches every road as a DocumentError, which each of them tells.
    DocumentWindows().Syx = [](const QString&, const QString&, const std::vector<uint8_t>*, bool,
                               bool) { throw std::bad_alloc(); };
    // A plain EXPECT_THROW could not check the text, which must name the file. The second handler
    // turns an exception of another type, such as the bad_alloc itself, into a failure with its
    // message.
    try {
        OpenDocument(syx, syx, false, DocumentByName, false);
        ADD_FAILURE() << "opened";
    } catch (const DocumentError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  syx + ": there is not enough memory to open it");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // The same maker still throws here. With the bytes handed over in memory, the buffer must end
    // up free as well, though it was claimed before the call.
    FileBuffer = Bytes("\xF0\xF7");
    BufferState = BufferMidiIn;
    EXPECT_THROW(OpenDocument("", "", true, DocumentByName, true), DocumentError);
    EXPECT_EQ(BufferState, BufferIdle);
}

TEST_F(OpenDocumentTest, ANewEmptySetReadsNothing) {
    FileBuffer = Bytes("half a dump");
    BufferState = BufferMidiIn;
    // With no name and nothing in memory there is nothing to load, so the busy buffer causes no
    // question and is not released. The same call with true as its third argument consumes the
    // buffer, as the next test shows.
    OpenDocument("", "", false, DocumentByName, true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].kind, "syx");
    EXPECT_FALSE(made[0].hadData) << "another owner's bytes are never parsed";
    EXPECT_TRUE(made[0].setCreator);
    EXPECT_EQ(BufferState, BufferMidiIn);
    EXPECT_EQ(FileBuffer, Bytes("half a dump"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, DocumentsInMemory) {
    FileBuffer = Bytes("\xF0\xF7");
    // A disk open would take this state for busy. For a memory open it just tells where the bytes
    // came from.
    BufferState = BufferMidiIn;
    OpenDocument("", "", true, DocumentByName, true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].hadData);
    EXPECT_EQ(made[0].data, Bytes("\xF0\xF7"));
    EXPECT_EQ(BufferState, BufferIdle);

    // The state is still BufferIdle after the open above, so a memory open must take the bytes
    // even when nobody has claimed the buffer.
    FileBuffer = Bytes("report");
    OpenDocument("Set conversion errors", "", true, DocumentText, false);
    EXPECT_EQ(made[1].kind, "txt");
    EXPECT_TRUE(made[1].inMemory);
    EXPECT_EQ(made[1].data, Bytes("report"));
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_EQ(FileBuffer.capacity(), 0u);

    FileBuffer = Bytes("PK\x03\x04");
    BufferState = BufferWebDownload;
    OpenDocument("patches.zip", "http://example.org/patches.zip", true, DocumentByName, false);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].kind, "zip");
    EXPECT_EQ(made[2].fileName, "patches.zip");
    EXPECT_TRUE(QFileInfo(made[2].tempPath).fileName().startsWith("GT3"));
    // The archive's bytes were written to a temporary file for the window. They are read back from
    // there, and the test then removes the file itself.
    QFile temp(made[2].tempPath);
    ASSERT_TRUE(temp.open(QIODevice::ReadOnly));
    EXPECT_EQ(temp.readAll(), QByteArray("PK\x03\x04"));
    temp.remove();
    // Unlike a set, an archive no longer needs the buffer when its window is made, because its
    // bytes are already in the temporary file.
    EXPECT_EQ(made[2].stateWhileMaking, BufferIdle);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, AnArchiveOnDiskLeavesTheBufferAlone) {
    FileBuffer = Bytes("dump");
    BufferState = BufferMidiIn;
    const QString zip = File("a.ZIP", "PK\x05\x06");
    // The archive window gets the path itself and no temporary copy. The buffer is not needed, so
    // another owner's claim on it raises no question.
    OpenDocument(zip, zip, false, DocumentByName, false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].fileName, zip);
    EXPECT_EQ(made[0].tempPath, "");
    EXPECT_EQ(BufferState, BufferMidiIn);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, UnknownAndUnbuiltTypes) {
    const QString readme = File("readme", "x");
    OpenDocument(readme, readme, false, DocumentByName, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unknown file type.\r\nUnable to open the file.");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].helpTopic, 2014);

    // An open from memory owns its bytes even when it fails, so refusing the type must free them
    // too, or the next disk open would find the system busy.
    FileBuffer = Bytes("data");
    BufferState = BufferUnzip;
    OpenDocument("entry.bin", "entry.bin", true, DocumentByName, false);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(BufferState, BufferIdle) << "data in memory is released";
    EXPECT_TRUE(FileBuffer.empty());

    // The type is given outright, so the name is not consulted: judged by name, the same file
    // brought up a box above.
    OpenDocument(readme, readme, false, 4, false);
    OpenDocument(readme, readme, false, 0, false);
    EXPECT_EQ(boxes.size(), 2u) << "types 0 and 4 do nothing, silently";

    // A kind of window this program does not have yet ends like an unknown type.
    DocumentWindows().Text = nullptr;
    const QString txt = File("a.txt", "x");
    OpenDocument(txt, txt, false, DocumentByName, false);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(made.empty());
}

namespace {

// Lets go of an open that waits for a pipe's writer, so that the test ends; waited
// tells that it had to.
class PipeWatch {
  public:
    // Keeps the path as encoded bytes for the plain ::open call. The thread is started in the
    // body, when the members it reads have been initialised.
    explicit PipeWatch(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
        thread_ = std::thread([this] {
            // Fifty steps of 100 ms give the open about five seconds. Sleeping in short steps lets
            // the destructor end the watch within about one step.
            for (int k = 0; k < 50 && !done_; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done_) return;
            // Set before the pipe is opened, because the test's own thread may run on and read it
            // as soon as the writer appears.
            waited = true;
            // Opening a FIFO for reading blocks until it has a writer. This writer releases the
            // blocked open, and closing it at once gives the reader the end of the file.
            const int writer = ::open(path_.c_str(), O_WRONLY);
            if (writer >= 0) ::close(writer);
        });
    }
    ~PipeWatch() {
        // The flag must be set before the join, which would otherwise last until the polling runs
        // out. A std::thread destroyed while still joinable ends the program.
        done_ = true;
        thread_.join();
    }
    std::atomic<bool> waited = false;

  private:
    std::string path_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

} // namespace

TEST_F(OpenDocumentTest, WhatIsNoFileOrTooLargeIsRefusedAtOnce) {
    struct Case {
        QString path;
        int16_t type;
        QString reason;
    };
    // The size is 2 to the power 40, which is 1,099,511,627,776, and needs qint64 because the
    // shift would overflow an int. The limits in the texts are 32 * 1024 * 1024 = 33,554,432 and 2
    // to the power 32 = 4,294,967,296.
    const Case cases[] = {
        {Sparse("huge.syx", qint64(1) << 40), DocumentByName,
         "is 1,099,511,627,776 bytes (1 TB), too large for a patch set, which is never larger "
         "than 33,554,432 bytes (32 MB)"},
        {Sparse("huge.txt", qint64(1) << 40), DocumentByName,
         "is 1,099,511,627,776 bytes (1 TB), too large for a text, which is never larger than "
         "33,554,432 bytes (32 MB)"},
        {Sparse("huge.zip", qint64(1) << 40), DocumentByName,
         "is 1,099,511,627,776 bytes (1 TB), too large for an archive, which is never larger "
         "than 4,294,967,296 bytes (4 GB)"},
        {Pipe("x.syx"), DocumentByName, "is a named pipe, not a file"},
        {Pipe("x.zip"), DocumentByName, "is a named pipe, not a file"},
        {Pipe("x.txt"), DocumentText, "is a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        // Has to exist before the open, since an open that blocks on a pipe would not get as far
        // as starting it.
        const PipeWatch watch(c.path);
        try {
            OpenDocument(c.path, c.path, false, c.type, false);
            ADD_FAILURE() << c.path.toStdString() << " opened";
        } catch (const DocumentError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.path + ": " + c.reason);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.path.toStdString() << ": " << e.what();
        }
        EXPECT_FALSE(watch.waited) << c.path.toStdString() << ": the open waited for a writer";
        EXPECT_EQ(BufferState, BufferIdle);
        EXPECT_TRUE(FileBuffer.empty());
    }
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenDocumentTest, ANameThatIsNotUtf8OpensAsTheBytesItIs) {
    for (const char* name : {"caf\xe9.txt", "caf\xe9.syx"}) {
        // The byte E9 followed by a dot is not valid UTF-8. The path is therefore built and
        // written as bytes, without a QString in between that could alter it.
        const QByteArray path = NameBytes(dir.path()) + "/" + name;
        std::ofstream(path.constData()) << "\xF0\xF7";
        made.clear();
        boxes.clear();
        OpenDocumentsReporting({NameFromBytes(path)}); // as the command line gives it
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
        ASSERT_EQ(made.size(), 1u) << name;
        // Compares bytes, because the name kept by the window must lead back to the very same
        // file.
        EXPECT_EQ(NameBytes(made[0].fileName), path);
    }
}

TEST_F(OpenDocumentTest, TheReportingRoadShowsWhyAFileDidNotOpen) {
    const QString cases[] = {dir.filePath("gone.syx"), Sparse("huge.syx", qint64(1) << 40),
                             Pipe("x.syx")};
    for (const QString& path : cases) {
        const PipeWatch watch(path);
        boxes.clear();
        EXPECT_NO_THROW(OpenDocumentsReporting({path}));
        EXPECT_FALSE(watch.waited);
        ASSERT_EQ(boxes.size(), 1u);
        // Checks the heading and the path but not the reason, which differs between the three
        // cases.
        EXPECT_TRUE(boxes[0].text.startsWith("File Open Error\r\n" + path + ": "));
        EXPECT_EQ(boxes[0].helpTopic, 2008);
        EXPECT_EQ(BufferState, BufferIdle);
    }
}

TEST_F(OpenDocumentTest, AnArchiveTakenForASetSaysWhatItIsAndHowToOpenIt) {
    // The length is given because the literals hold zero bytes. The two beginnings are those of a
    // zip with entries and of an empty zip, and both have to be recognised.
    const QByteArray zips[] = {QByteArray("PK\x03\x04\x14\x00", 6),
                               QByteArray("PK\x05\x06\x00\x00", 6)};
    for (const QByteArray& zip : zips) {
        boxes.clear();
        const QString path = File("plain.zip", zip);
        OpenDocument(path, path, false, DocumentSyx, false); // the Open dialog's first type
        ASSERT_EQ(boxes.size(), 1u);
        // The type was forced to a set, so the content gave the archive away and not the name. The
        // box names the file without its folder.
        EXPECT_EQ(boxes[0].text, "plain.zip is a zip archive, not a patch set.\r\nTo open it as an "
                                 "archive, choose \"Zip Files (*.zip)\" as the type of file in "
                                 "the Open dialog.");
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(boxes[0].helpTopic, 2014);
        EXPECT_EQ(BufferState, BufferIdle);
    }
    // A download named as a set that is an archive.
    boxes.clear();
    // Copies by iterators to keep the zero bytes, which Bytes would cut off.
    FileBuffer.assign(zips[0].begin(), zips[0].end());
    BufferState = BufferWebDownload;
    OpenDocument("patch.syx", "http://example.org/patch.syx", true, DocumentByName, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "patch.syx is a zip archive, not a patch set: it was not opened.");
    EXPECT_EQ(BufferState, BufferIdle);
    // Nothing has cleared made in this test, so this covers both files and the download.
    EXPECT_TRUE(made.empty());
    // As a text it is shown as it is.
    const QString path = File("plain.zip", zips[0]);
    OpenDocument(path, path, false, DocumentText, false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].kind, "txt");
}
