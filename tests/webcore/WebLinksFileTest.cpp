#include "webcore/WebLinksFile.h"
#include "webcore/PageScan.h"
#include "webcore/WebAddress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../patchdata/TwoUsers.h"
#include "../support/FifoWait.h"

using namespace rw;

namespace {

std::vector<uint8_t> Int(int32_t v) {
    const auto u = uint32_t(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<uint8_t> Record(const std::string& name, const std::string& url, int32_t filter) {
    return Join(
        {Int(int32_t(name.size())), Text(name), Int(int32_t(url.size())), Text(url), Int(filter)});
}

class WebLinksFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("weblinks-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        WebFavourites.clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        WebFavourites.clear();
    }
    std::filesystem::path folder;
};

TEST_F(WebLinksFileTest, RecordLayout) {
    // A five-character name and a 22-character address take 4 + 5 + 4 + 22 + 4 bytes.
    const std::vector<uint8_t> bytes =
        EncodeWebLinks({{"Sets!", "http://a.example/x.htm", FilterImage | FilterStrong}});
    EXPECT_EQ(bytes.size(), 39u);
    EXPECT_EQ(bytes, Record("Sets!", "http://a.example/x.htm", 5));
    EXPECT_TRUE(EncodeWebLinks({}).empty());
    // Names travel in Windows-1252.
    EXPECT_EQ(EncodeWebLinks({{"Caf\xC3\xA9", "u", 0}}), Record("Caf\xE9", "u", 0));
}

TEST_F(WebLinksFileTest, RoundTripThroughTheFile) {
    WebFavourites = {{"One", "http://one.example/", 0},
                     {"Caf\xC3\xA9 sets", "ftp://files.example/pub/", 7},
                     {"", "http://empty-name.example/", 2}};
    const std::vector<cWebFav> written = WebFavourites;
    const std::string path = (folder / "weblinks.dat").string();
    std::string error;
    ASSERT_TRUE(SaveWebLinks(path, error)) << error;
    WebFavourites.clear();
    EXPECT_TRUE(LoadWebLinks(path));
    EXPECT_EQ(WebFavourites, written);
}

TEST_F(WebLinksFileTest, DamagedFilesKeepTheGoodRecordsBeforeTheDamage) {
    const std::vector<uint8_t> good = Record("Good", "http://good.example/", 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
    };
    const std::vector<Case> cases{
        {"negative name length", Join({Int(-1), Text("x")})},
        {"name length past the end", Join({Int(50), Text("short")})},
        {"negative address length", Join({Int(1), Text("n"), Int(-7)})},
        {"address length past the end", Join({Int(1), Text("n"), Int(9), Text("abc")})},
        {"record cut in its filter", Join({Int(1), Text("n"), Int(1), Text("u"), {1, 0}})},
        {"huge length", Join({Int(0x7FFFFFFF), Text("x")})},
        {"cut in a length", {3, 0}},
        {"an entry with neither a name nor an address", Join({Int(0), Int(0), Int(5)})},
        {"4 KB of zeros", std::vector<uint8_t>(4096, 0)},
    };
    for (const Case& c : cases) {
        const DecodedWebLinks decoded = DecodeWebLinks(Join({good, c.tail}));
        EXPECT_TRUE(decoded.damaged) << c.what;
        ASSERT_EQ(decoded.favourites.size(), 1u) << c.what;
        EXPECT_EQ(decoded.favourites[0].Name, "Good") << c.what;
    }
    EXPECT_FALSE(DecodeWebLinks({}).damaged);
}

TEST_F(WebLinksFileTest, LoadingADamagedFileKeepsWhatCameBefore) {
    const std::string path = (folder / "weblinks.dat").string();
    std::ofstream(path, std::ios::binary)
        .write("\x01\0\0\0A\x01\0\0\0u\0\0\0\0\xFF\xFF\xFF\xFF", 18);
    WebFavourites = {{"Already", "http://a/", 0}};
    EXPECT_FALSE(LoadWebLinks(path));
    ASSERT_EQ(WebFavourites.size(), 2u);
    EXPECT_EQ(WebFavourites[1], (cWebFav{"A", "u", 0}));
    EXPECT_FALSE(LoadWebLinks((folder / "missing.dat").string()));
}

// A link or a FIFO put at the name by someone else is not read: nothing of the link's
// target comes in, and a FIFO does not hold up start-up. Not read whole, either is kept
// aside before the next save.
TEST_F(WebLinksFileTest, ALinkOrAFifoIsNotRead) {
    const std::string path = (folder / "weblinks.dat").string();
    const std::string target = (folder / "theirs.dat").string();
    const std::vector<uint8_t> theirs = Record("Theirs", "http://theirs/", 0);
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(theirs.data()), std::streamsize(theirs.size()));
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool asFifo : {false, true}) {
        if (asFifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(target, path);
        bool loaded = true;
        EXPECT_TRUE(rw::test::EndsWithoutAWriter([&] { loaded = LoadWebLinks(path); },
                                                 asFifo ? path : fifo))
            << asFifo;
        EXPECT_FALSE(loaded) << asFifo;
        EXPECT_TRUE(WebFavourites.empty()) << asFifo;
        std::filesystem::remove(path);
    }
}

TEST_F(WebLinksFileTest, TheCountAndTheSizeReadAreCapped) {
    std::vector<uint8_t> many;
    for (std::size_t i = 0; i <= MaxWebFavourites; ++i) {
        const auto r = Record("n", "u", 0);
        many.insert(many.end(), r.begin(), r.end());
    }
    const DecodedWebLinks decoded = DecodeWebLinks(many);
    EXPECT_TRUE(decoded.damaged) << "a favourite past the cap";
    EXPECT_EQ(decoded.favourites.size(), MaxWebFavourites);

    // A file past the size cap is read no further than the cap, and is damage.
    const std::string path = (folder / "weblinks.dat").string();
    std::ofstream file(path, std::ios::binary);
    const auto big = Record(std::string(100000, 'n'), "http://big.example/", 0);
    std::size_t records = 0;
    for (; records * big.size() <= MaxWebLinksFileBytes; ++records)
        file.write(reinterpret_cast<const char*>(big.data()), std::streamsize(big.size()));
    file.close();
    EXPECT_FALSE(LoadWebLinks(path));
    EXPECT_EQ(WebFavourites.size(), MaxWebLinksFileBytes / big.size());
}

// An add that would take the list past either cap would be read back as damage at the
// next launch, so it is refused while the list still reads back whole.
TEST_F(WebLinksFileTest, OneMoreFavouriteFitsOnlyWhileTheListStillReadsBackWhole) {
    const cWebFav small{"n", "u", 0};
    const std::string longName(MaxWebLinksFileBytes / 2, 'n');
    struct Case {
        const char* what;
        std::vector<cWebFav> list;
        cWebFav added;
        bool fits;
    } cases[] = {
        {"an empty list", {}, small, true},
        {"one below the count cap", std::vector<cWebFav>(MaxWebFavourites - 1, small), small, true},
        {"at the count cap", std::vector<cWebFav>(MaxWebFavourites, small), small, false},
        {"within the size cap", {{longName, "u", 0}}, {"m", "u", 0}, true},
        {"past the size cap", {{longName, "u", 0}}, {longName, "u", 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebLinksHoldOneMore(c.list, c.added), c.fits) << c.what;
        if (!c.fits) continue;
        std::vector<cWebFav> grown = c.list;
        grown.push_back(c.added);
        EXPECT_FALSE(DecodeWebLinks(EncodeWebLinks(grown)).damaged) << c.what;
    }
}

TEST_F(WebLinksFileTest, AFileNotReadWholeIsBackedUpBeforeTheNextSave) {
    const std::string path = (folder / "weblinks.dat").string();
    std::ofstream(path, std::ios::binary) << "damaged";
    std::ofstream(path + ".old") << "a backup of an earlier run";
    std::string why;
    WebLinksBackupPath = BackupPathFor(path, why);
    EXPECT_EQ(WebLinksBackupPath, path + ".old2") << "a name not taken yet";
    EXPECT_EQ(why, "");
    WebFavourites = {{"New", "http://new.example/", 0}};
    std::string error;
    ASSERT_TRUE(SaveWebLinks(path, error)) << error;
    std::ifstream backup(path + ".old2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), "damaged");
    WebFavourites.clear();
    EXPECT_TRUE(LoadWebLinks(path));
    EXPECT_EQ(WebFavourites.size(), 1u);
    EXPECT_TRUE(WebLinksBackupPath.empty()) << "backed up once";

    // A backup name taken meanwhile refuses the save: the old file stays as it was.
    WebLinksBackupPath = path + ".old";
    EXPECT_FALSE(SaveWebLinks(path, error));
    EXPECT_NE(error.find(path + ".old"), std::string::npos) << error;
    WebLinksBackupPath.clear();
}

// Addresses leave the file as they came into it whatever their characters: the file's
// code page holds none outside Windows-1252, so they travel percent-encoded as UTF-8. A
// name that the code page can't hold is named, never stored as another.
TEST_F(WebLinksFileTest, AddressesInAnyScriptComeBackAndUnstorableNamesAreNamed) {
    struct Case {
        const char* what;
        std::string name;
        std::string url;
        std::string unstorable; // the name's characters outside Windows-1252
    };
    const std::vector<Case> cases{
        {"Cyrillic", "\xD0\x93\xD0\xB8\xD1\x82\xD0\xB0\xD1\x80\xD0\xB0",
         "http://127.0.0.1:20080/\xD0\xB5/.htm", "\xD0\x93\xD0\xB8\xD1\x82\xD0\xB0\xD1\x80"},
        {"CJK", "Caf\xC3\xA9 \xE6\x97\xA5",
         "http://example.jp/\xE6\x97\xA5\xE6\x9C\xAC/?q=\xE8\xAA\x9E", "\xE6\x97\xA5"},
        {"emoji", "Sets \xF0\x9F\x8E\xB8",
         "https://a.example/\xF0\x9F\x8E\xB8.htm#\xF0\x9F\x8E\xB8", "\xF0\x9F\x8E\xB8"},
        {"Windows-1252 only", "Caf\xC3\xA9 \xE2\x82\xAC", "http://caf\xC3\xA9.example/\xE2\x82\xAC",
         ""},
        {"an address written encoded", "Plain", "http://a.example/%D0%B5%2F%41.htm", ""},
    };
    const std::string path = (folder / "weblinks.dat").string();
    for (const Case& c : cases) {
        EXPECT_EQ(UnstorableNameCharacters(c.name), c.unstorable) << c.what;
        WebFavourites = {{"n", c.url, 3}};
        std::string error;
        ASSERT_TRUE(SaveWebLinks(path, error)) << error;
        const std::vector<uint8_t> bytes = EncodeWebLinks(WebFavourites);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; }))
            << c.what << ": the address is stored in ASCII";
        WebFavourites.clear();
        ASSERT_TRUE(LoadWebLinks(path)) << c.what;
        ASSERT_EQ(WebFavourites.size(), 1u) << c.what;
        // An address written encoded may come back decoded: the same address on the wire.
        if (std::string(c.what) == "an address written encoded")
            EXPECT_EQ(EncodeForTransfer(WebFavourites[0].URL), EncodeForTransfer(c.url));
        else
            EXPECT_EQ(WebFavourites[0].URL, c.url) << c.what;
    }
    // A file of an earlier run, its address in Windows-1252 bytes, still reads.
    EXPECT_EQ(DecodeWebLinks(Record("n", "http://a/caf\xE9", 0)).favourites.at(0).URL,
              "http://a/caf\xC3\xA9");
    // Direction marks and controls stay encoded, so the address box shows them.
    EXPECT_EQ(DecodeWebLinks(Record("n", "http://a/%E2%80%AEx%C2%85", 0)).favourites.at(0).URL,
              "http://a/%E2%80%AEx%C2%85");
}

// What the user is told at start and at Add: the reason a save of the file would fail.
TEST_F(WebLinksFileTest, AFileThatCantBeWrittenIsToldWithTheReason) {
    const std::string path = (folder / "weblinks.dat").string();
    EXPECT_EQ(WhyWebLinksCantBeSaved(path), "") << "no file yet, in a folder that takes one";
    std::ofstream(path) << "";
    EXPECT_EQ(WhyWebLinksCantBeSaved(path), "");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(WhyWebLinksCantBeSaved(path), "Is a directory");
    std::filesystem::remove(path);
    EXPECT_EQ(WhyWebLinksCantBeSaved((folder / "none" / "weblinks.dat").string()),
              "No such file or directory");
    if (!rw::test::CanSwitchUsers())
        GTEST_SKIP() << "a read-only file needs a user who is not root";
    std::ofstream(path) << "";
    ::chmod(folder.c_str(), 0777);
    ::chown(path.c_str(), rw::test::SaverUid, rw::test::SaverGid);
    ::chmod(path.c_str(), 0444);
    std::string readOnly, folderOfAnother;
    rw::test::AsSaver([&] {
        readOnly = WhyWebLinksCantBeSaved(path);
        folderOfAnother = WhyWebLinksCantBeSaved((folder / "other.dat").string());
    });
    EXPECT_EQ(readOnly, "Permission denied");
    EXPECT_EQ(folderOfAnother, "") << "a folder open to everyone takes a new file";
    ::chmod(folder.c_str(), 0755);
    rw::test::AsSaver(
        [&] { folderOfAnother = WhyWebLinksCantBeSaved((folder / "other.dat").string()); });
    EXPECT_EQ(folderOfAnother, "Permission denied");
}

TEST_F(WebLinksFileTest, AFailedSaveIsReported) {
    // The favourites' folder is a file: nothing can be written below it, whatever the
    // rights of the user (the replace-only-when-complete write is the file writer's own).
    std::ofstream((folder / "not-a-folder").string()) << "x";
    WebFavourites = {{"New", "http://new.example/", 0}};
    std::string error;
    EXPECT_FALSE(SaveWebLinks((folder / "not-a-folder" / "weblinks.dat").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WebLinksFileTest, ASaveKeepsTheFileItsOwnerAndItsLinks) {
    WebFavourites = {{"One", "http://one.example/", 1}};
    rw::test::ExpectSavesKeepTheFile(folder.string(), "weblinks.dat", EncodeWebLinks(WebFavourites),
                                     [](const std::string& at) {
                                         std::string error;
                                         return SaveWebLinks(at, error);
                                     });
}

} // namespace

TEST_F(WebLinksFileTest, NoBackupNameForAPathTooLongEndsTheSearchWithTheReason) {
    // The backup names of a path 4,092 to 4,095 characters long are all past what the
    // system takes; each look-up fails the same way. The search runs in a child process
    // that a search without end can't hold up.
    for (std::size_t length = 4092; length <= 4095; ++length) {
        const std::string path = "/" + std::string(length - 1, 'w');
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(5);
            std::string why;
            const std::string backup = BackupPathFor(path, why);
            WebLinksBackupPath = backup;
            std::string error;
            const bool refused =
                !SaveWebLinks(path, error) && error.find("File name too long") != std::string::npos;
            const bool told =
                UnreadWebLinksText(path, 0, backup, why).find("(File name too long)") !=
                std::string::npos;
            ::_exit(why == "File name too long" && refused && told ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << length << " characters: the search did not end";
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << length << " characters: no reason, or the save was not refused with it";
    }
}
