// Taking a document from disk: a regular file of a size the program holds is read
// whole; anything else is refused with the reason, at once.
#include "patchdata/DocumentFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

// Growing an empty file with truncate writes no data, so on a file system with holes even a file
// of 1 TB takes almost no space. A failed ASSERT leaves this helper but not the calling test.
void Sparse(const std::string& path, uint64_t size) {
    PutFile(path, {});
    ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0) << path;
}

// A read that does not come back is let go by a writer, so that the test ends, and
// counts as a failure.
DocumentFile ReadWithoutWaiting(const std::string& path, DocumentKind kind) {
    // The async policy forces a thread of its own. Under the default policy the read might be
    // deferred until get, and the wait below would not report a timeout.
    auto read = std::async(std::launch::async, [&] { return ReadDocumentFile(path, kind); });
    if (read.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << path << ": the read waited";
        // Opening a pipe for writing releases a reader blocked in its own open, and closing it
        // again gives that reader the end of the file. Without this, get would wait forever, and
        // so would the future's destructor.
        const int writer = ::open(path.c_str(), O_WRONLY);
        if (writer >= 0) ::close(writer);
    }
    return read.get();
}

} // namespace

TEST(DocumentFile, OnlyARegularFileOfASizeTheProgramHoldsIsRead) {
    TempFolder dir;
    PutFile(dir.File("set.syx"), {0xF0, 0x41, 0xF7});
    PutFile(dir.File("empty.syx"), {});
    std::filesystem::create_directory(dir.File("folder.syx"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.syx").c_str(), 0600), 0);
    Sparse(dir.File("huge.syx"), uint64_t(1) << 40);
    // Exactly the largest size must still be read, while one byte more, as in past.txt, is
    // refused.
    Sparse(dir.File("largest.syx"), LargestBytes(DocumentKind::Set));
    Sparse(dir.File("past.txt"), LargestBytes(DocumentKind::Text) + 1);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir.File("sock.syx");
    // The path in a socket address has a fixed size, and copy adds no terminator. Demanding a
    // shorter path leaves room for a zero, which the cleared struct already holds.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    sockPath.copy(addr.sun_path, sockPath.size());
    // Binding creates the socket's entry in the folder; nothing needs to listen for the file type
    // to be seen.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::string path;
        DocumentKind kind;
        std::string error; // empty: read
    };
    // The kind affects the wording, as in "a patch set" or "a text", while a pipe is refused alike
    // under both kinds. The message for past.txt gives its size in bytes alone, since "32 MB"
    // would read the same as the limit.
    const Case cases[] = {
        {dir.File("set.syx"), DocumentKind::Set, ""},
        {dir.File("largest.syx"), DocumentKind::Set, ""},
        {dir.File("missing.syx"), DocumentKind::Set, "No such file or directory"},
        {dir.File("empty.syx"), DocumentKind::Set, "the file is empty"},
        {dir.File("folder.syx"), DocumentKind::Set, "is a folder, not a file"},
        {dir.File("pipe.syx"), DocumentKind::Set, "is a named pipe, not a file"},
        {dir.File("pipe.syx"), DocumentKind::Text, "is a named pipe, not a file"},
        {sockPath, DocumentKind::Set, "is a socket, not a file"},
        {"/dev/null", DocumentKind::Text, "is a device, not a file"},
        {dir.File("huge.syx"), DocumentKind::Set,
         "is 1,099,511,627,776 bytes (1 TB), too large for a patch set, which is never larger "
         "than 33,554,432 bytes (32 MB)"},
        {dir.File("past.txt"), DocumentKind::Text,
         "is 33,554,433 bytes, too large for a text, which is never larger than "
         "33,554,432 bytes (32 MB)"},
    };
    for (const Case& c : cases) {
        const DocumentFile f = ReadWithoutWaiting(c.path, c.kind);
        EXPECT_EQ(f.ok, c.error.empty()) << c.path;
        EXPECT_EQ(f.error, c.error) << c.path;
        if (f.ok) {
            EXPECT_EQ(f.bytes.size(), std::filesystem::file_size(c.path)) << c.path;
            // The stamp in the result must equal one taken afterwards, as the file has not changed
            // in between.
            EXPECT_EQ(f.stamp, ReadFileStamp(c.path)) << c.path;
        } else {
            EXPECT_TRUE(f.bytes.empty()) << c.path;
        }
    }
    // The loop compares sizes, so the content itself is checked here.
    EXPECT_EQ(ReadDocumentFile(dir.File("set.syx"), DocumentKind::Set).bytes,
              (std::vector<uint8_t>{0xF0, 0x41, 0xF7}));
    ::close(sock);
}

// CheckDocumentFile applies the same rules of type and size but leaves bytes empty, so an archive
// of 4 GB can pass without being loaded into memory. One byte past the limit and a named pipe are
// still refused.
TEST(DocumentFile, AnArchiveIsCheckedWithoutBeingRead) {
    TempFolder dir;
    const uint64_t largest = LargestBytes(DocumentKind::Archive);
    Sparse(dir.File("largest.zip"), largest);
    Sparse(dir.File("past.zip"), largest + 1);
    ASSERT_EQ(::mkfifo(dir.File("pipe.zip").c_str(), 0600), 0);
    const DocumentFile ok = CheckDocumentFile(dir.File("largest.zip"), DocumentKind::Archive);
    EXPECT_TRUE(ok.ok);
    EXPECT_TRUE(ok.bytes.empty());
    EXPECT_EQ(CheckDocumentFile(dir.File("past.zip"), DocumentKind::Archive).error,
              "is 4,294,967,297 bytes, too large for an archive, which is never larger than "
              "4,294,967,296 bytes (4 GB)");
    EXPECT_EQ(CheckDocumentFile(dir.File("pipe.zip"), DocumentKind::Archive).error,
              "is a named pipe, not a file");
}

TEST(DocumentFile, SizesInWords) {
    // The figure in brackets starts at 1,024 bytes and shows a decimal where it is needed: 1,536 /
    // 1,024 gives 1.5 KB, while 700 MB stays whole.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1,023 bytes"},
        {1024, "1,024 bytes (1 KB)"},
        {1536, "1,536 bytes (1.5 KB)"},
        {uint64_t(700) << 20, "734,003,200 bytes (700 MB)"},
        {uint64_t(1) << 40, "1,099,511,627,776 bytes (1 TB)"},
    };
    for (const auto& [bytes, words] : cases) EXPECT_EQ(SizeInWords(bytes), words) << bytes;
}

// The limit keeps its usual wording in these cases, and the size beside it gets more precise or
// loses its bracket when the two would look alike. 32 MB plus a tenth reads 32.1 MB. Plus a
// twenty-first it is about 32.05, still 32.0 at one decimal, so the bytes stand alone. Two equal
// sizes keep the same words, bracket included.
TEST(DocumentFile, TwoSizesNeverReadTheSameWhereTheyDiffer) {
    constexpr uint64_t MB = uint64_t(1) << 20, GB = uint64_t(1) << 30;
    struct Case {
        uint64_t size, largest;
        const char *sizeWords, *largestWords;
    };
    const Case cases[] = {
        {uint64_t(1) << 40, 32 * MB, "1,099,511,627,776 bytes (1 TB)", "33,554,432 bytes (32 MB)"},
        {33 * MB, 32 * MB, "34,603,008 bytes (33 MB)", "33,554,432 bytes (32 MB)"},
        // The figure with one decimal, where whole ones read the same.
        {32 * MB + MB / 2, 32 * MB, "34,078,720 bytes (32.5 MB)", "33,554,432 bytes (32 MB)"},
        {32 * MB + MB / 10, 32 * MB, "33,659,289 bytes (32.1 MB)", "33,554,432 bytes (32 MB)"},
        // The bytes alone, where one decimal reads the same too.
        {32 * MB + 1, 32 * MB, "33,554,433 bytes", "33,554,432 bytes (32 MB)"},
        {32 * MB + MB / 21, 32 * MB, "33,604,364 bytes", "33,554,432 bytes (32 MB)"},
        {4 * GB + 1, 4 * GB, "4,294,967,297 bytes", "4,294,967,296 bytes (4 GB)"},
        {4 * GB + GB / 2, 4 * GB, "4,831,838,208 bytes (4.5 GB)", "4,294,967,296 bytes (4 GB)"},
        {1025, 1024, "1,025 bytes", "1,024 bytes (1 KB)"},
        {1024, 1023, "1,024 bytes (1 KB)", "1,023 bytes"},
        {32 * MB, 32 * MB, "33,554,432 bytes (32 MB)", "33,554,432 bytes (32 MB)"},
    };
    for (const Case& c : cases) {
        const auto [size, largest] = TwoSizesInWords(c.size, c.largest);
        EXPECT_EQ(size, c.sizeWords) << c.size;
        EXPECT_EQ(largest, c.largestWords) << c.size;
    }
}
