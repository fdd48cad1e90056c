/*
 * Exercises cUnzip and SplitZipPath on archives that MakeZip builds in memory, some of them
 * doctored afterwards in their raw bytes. The fixture gives each test its own folder and one
 * cUnzip. List writes the bytes to disk, hands over the file name and calls Directory, which has
 * to happen before an entry can be read. From then on entries are addressed by an index that
 * starts at 1. Tables of cases carry the expected UnzipResult, and the checks compare it with the
 * result, the bytes and often the error text.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "ZipFixture.h"
#include "zipread/Unzip.h"
#include "zipread/ZipPath.h"

using namespace rw;
using namespace rw::test;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class UnzipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart, and the test name keeps the tests within
        // one process apart, so no test sees or removes another's files.
        dir = std::filesystem::temp_directory_path() /
              ("unzip-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the archive and lists it into zip.
    void List(const std::vector<uint8_t>& archive) {
        // Each call writes the same a.zip, so a second List within a test replaces the archive on
        // disk as well as the list.
        const std::string path = (dir / "a.zip").string();
        WriteBytes(path, archive);
        zip.SetZipFile(path);
        std::string error;
        // A failed ASSERT leaves this function only; the test that called List still goes on to
        // its next step.
        ASSERT_TRUE(zip.Directory(error)) << error;
    }
    // Returns the first match when names repeat, and 0 when there is none. Since indexes start at
    // 1, 0 never names an entry, and UnzipToMemory answers it with Unavailable.
    int32_t Find(const std::string& name) const {
        for (int32_t i = 1; i <= zip.FileCount(); ++i)
            if (zip.FileName(i) == name) return i;
        return 0;
    }

    std::filesystem::path dir;
    cUnzip zip;
};

// The directory is what stands before the last slash and the name what follows it; "../.." is kept
// as it is and not resolved. The last case is 13 bytes long with a NUL after the first 7. Its
// expected parts, d and x.syx, need the path cut at the NUL before the last slash is looked for,
// or the name would be "more".
TEST(SplitZipPathTest, DirectoryAndName) {
    const struct {
        std::string path, directory, name;
    } cases[] = {
        {"sets/a.syx", "sets", "a.syx"},
        {"a/b/c.syx", "a/b", "c.syx"},
        {"top.syx", "", "top.syx"},
        {"/abs.syx", "", "abs.syx"},
        {"../../x.syx", "../..", "x.syx"},
        {"sets/", "sets", ""},
        {std::string("d/x.syx\0/more", 13), "d", "x.syx"},
    };
    for (const auto& c : cases) {
        const ZipPathParts parts = SplitZipPath(c.path);
        EXPECT_EQ(parts.Directory, c.directory) << c.path;
        EXPECT_EQ(parts.Name, c.name) << c.path;
    }
}

TEST_F(UnzipTest, ListsEntriesWithTheirRecordsAndSkipsFolders) {
    // One repeated character deflates to a tiny part of its 999 bytes, which is what lets the test
    // demand a factor above 90.
    const std::string text(999, 'x');
    List(MakeZip({{"sets/", ""},
                  {"sets/a.syx", "\xF0\x41\xF7"},
                  {"a/", ""},
                  {"a/b/c.syx", text},
                  {"top.txt", "hello", 0, "", true},
                  {"locked.syx", "secret", ZIP_EM_AES_256, "pw"},
                  {"old.syx", "secret", ZIP_EM_TRAD_PKWARE, "pw"}}));
    // Seven records go in, but sets/ and a/ are folders and take no index, so five are listed and
    // the numbering runs on without gaps.
    ASSERT_EQ(zip.FileCount(), 5);
    const struct {
        std::string name, directory;
        uint64_t size;
        bool encrypted;
    } expected[] = {{"a.syx", "sets", 3, false},
                    {"c.syx", "a/b", 999, false},
                    {"top.txt", "", 5, false},
                    {"locked.syx", "", 6, true},
                    {"old.syx", "", 6, true}};
    for (int32_t i = 1; i <= 5; ++i) {
        const auto& e = expected[i - 1];
        EXPECT_EQ(zip.FileName(i), e.name);
        EXPECT_EQ(zip.FileDirectory(i), e.directory) << e.name;
        EXPECT_EQ(zip.FileSize(i), e.size) << e.name;
        EXPECT_EQ(zip.FileEncrypted(i), e.encrypted) << e.name;
    }
    // Index 2 is a/b/c.syx, the deflated text; index 3 is top.txt, which was added as stored and
    // so has nothing saved, a factor of 0.
    const ZipEntry& c = zip.Entry(2);
    EXPECT_EQ(c.Method, "Deflated");
    EXPECT_LT(c.PackedSize, c.Size);
    EXPECT_GT(c.Factor, 90);
    EXPECT_EQ(zip.Entry(3).Method, "Stored");
    EXPECT_EQ(zip.Entry(3).Factor, 0);
    EXPECT_EQ(zip.Entry(3).CRC, 0x3610A686u); // CRC-32 of "hello"

    // A new archive name empties the list; listing again appends.
    zip.SetZipFile(zip.ZipFile());
    EXPECT_EQ(zip.FileCount(), 0);
    std::string error;
    ASSERT_TRUE(zip.Directory(error));
    ASSERT_TRUE(zip.Directory(error));
    EXPECT_EQ(zip.FileCount(), 10);
}

// Whatever is wrong with the file, Directory must return false, give a reason and leave the list
// empty, so that a caller never works with half a list.
TEST_F(UnzipTest, ArchivesThatCannotBeListed) {
    const std::vector<uint8_t> whole = MakeZip({{"a.syx", std::string(300, 'a')}});
    // A zip is read from its end record, the last thing in the file and at least 22 bytes long.
    // Dropping 10 bytes therefore cuts into that record, while halving the file loses it
    // altogether.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", {whole.begin(), whole.begin() + long(whole.size() / 2)}},
        {"cut before its end record", {whole.begin(), whole.end() - 10}},
        {"not an archive", Bytes("plain text, no archive here")},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / "bad.zip").string();
        WriteBytes(path, c.bytes);
        // A new object for each case, so that a count of 0 cannot be left over from the case
        // before.
        cUnzip bad;
        bad.SetZipFile(path);
        std::string error;
        EXPECT_FALSE(bad.Directory(error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(bad.FileCount(), 0) << c.what;
    }
    cUnzip missing;
    missing.SetZipFile((dir / "none.zip").string());
    std::string error;
    EXPECT_FALSE(missing.Directory(error));
    EXPECT_FALSE(error.empty());
}

TEST_F(UnzipTest, ExtractsEntriesAndAsksForPasswords) {
    const std::string set = "\xF0\x41\x10\x00\x12\xF7";
    List(MakeZip({{"plain.syx", set},
                  {"stored.syx", set, 0, "", true},
                  {"empty.syx", ""},
                  {"pkware.syx", set, ZIP_EM_TRAD_PKWARE, "right"},
                  {"aes.syx", set, ZIP_EM_AES_256, "right"}}));
    // Blanks around an answer do not count: "  right  " opens the entry, and an answer of blanks
    // alone is treated like an empty one or a cancel, as PasswordRefused. A password that was
    // given but does not fit is WrongPassword instead. The empty entry has its own result, Empty,
    // and no bytes.
    const struct {
        const char* entry;
        const char* answer; // nullptr: the user cancels
        UnzipResult result;
    } cases[] = {
        {"plain.syx", nullptr, UnzipResult::Extracted},
        {"stored.syx", nullptr, UnzipResult::Extracted},
        {"empty.syx", nullptr, UnzipResult::Empty},
        {"pkware.syx", "right", UnzipResult::Extracted},
        {"pkware.syx", "  right  ", UnzipResult::Extracted},
        {"pkware.syx", "wrong", UnzipResult::WrongPassword},
        {"pkware.syx", "", UnzipResult::PasswordRefused},
        {"pkware.syx", "   ", UnzipResult::PasswordRefused},
        {"pkware.syx", nullptr, UnzipResult::PasswordRefused},
        {"aes.syx", "right", UnzipResult::Extracted},
        {"aes.syx", "wrong", UnzipResult::WrongPassword},
        {"aes.syx", "", UnzipResult::PasswordRefused},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        // Set again in every pass because the callback holds references to that pass's asked and
        // c. Returning false stands for a cancel, and password is then left untouched.
        zip.SetPasswordRequest(
            [&](const std::string& prompt, const std::string& name, std::string& password) {
                asked.push_back(prompt + name);
                if (!c.answer) return false;
                password = c.answer;
                return true;
            });
        const int32_t index = Find(c.entry);
        const Extraction got = zip.UnzipToMemory(index);
        const std::string label = std::string(c.entry) + " / " + (c.answer ? c.answer : "cancel");
        EXPECT_EQ(got.Result, c.result) << label;
        EXPECT_EQ(got.Bytes,
                  c.result == UnzipResult::Extracted ? Bytes(set) : std::vector<uint8_t>{})
            << label;
        const bool encrypted = zip.FileEncrypted(index);
        // An encrypted entry must ask exactly once, even when the answer is wrong or blank, and a
        // plain entry not at all. Each record in asked is the prompt joined to the entry's name,
        // so this also checks that the name passed is the right one.
        EXPECT_EQ(asked, encrypted ? std::vector<std::string>{cUnzip::PasswordPrompt +
                                                              std::string(c.entry)}
                                   : std::vector<std::string>{})
            << label;
    }
    // Valid indexes run from 1 to FileCount, so these two are the nearest ones outside at either
    // end.
    EXPECT_EQ(zip.UnzipToMemory(0).Result, UnzipResult::Unavailable);
    EXPECT_EQ(zip.UnzipToMemory(zip.FileCount() + 1).Result, UnzipResult::Unavailable);
}

// One traditional password in 256 passes the header's one-byte check; the data it
// decrypts to must still be refused.
TEST_F(UnzipTest, AWrongTraditionalPasswordThatPassesTheCheckFails) {
    // Both forms are tried because they fail in different places: deflated data can already break
    // while inflating, but stored data has no such step, and the CRC has to give the wrong
    // password away.
    for (bool stored : {true, false}) {
        const std::string set(200, '\x41');
        List(MakeZip({{"p.syx", set, ZIP_EM_TRAD_PKWARE, "right", stored}}));
        const std::string path = zip.ZipFile();
        int found = 0;
        // At about one hit in 256, 4000 guesses give some 15 on average, so stopping at 3 nearly
        // always ends the search early, and finding fewer than 3 is very unlikely.
        for (int n = 0; n < 4000 && found < 3; ++n) {
            const std::string guess = "wrong" + std::to_string(n);
            int code = 0;
            zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
            ASSERT_NE(archive, nullptr);
            // Asks libzip directly whether the guess passes the header check: a null file means it
            // was refused there. The index is 0 because libzip counts from 0, while the same entry
            // is 1 for cUnzip below.
            zip_file_t* file = zip_fopen_index_encrypted(archive, 0, 0, guess.c_str());
            if (file) zip_fclose(file);
            zip_discard(archive);
            if (!file) continue;
            ++found;
            zip.SetPasswordRequest([&](const std::string&, const std::string&, std::string& pw) {
                pw = guess;
                return true;
            });
            const Extraction got = zip.UnzipToMemory(1);
            // The result must still be WrongPassword, not Damaged, although the password got past
            // the header and the fault showed up in the data.
            EXPECT_EQ(got.Result, UnzipResult::WrongPassword) << guess << " stored " << stored;
            EXPECT_TRUE(got.Bytes.empty());
        }
        EXPECT_EQ(found, 3) << "stored " << stored;
        zip.SetZipFile("");
    }
}

TEST_F(UnzipTest, SizesAreCappedAndChecked) {
    const std::string zeros(5000, '\0');
    // The cap is inclusive: 1000 bytes under a cap of 1000 are extracted, 1001 are not. The zeros
    // pack into far fewer than 4096 bytes, so their TooLarge shows that the cap applies to the
    // unpacked size.
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        uint64_t cap;
        UnzipResult result;
    } cases[] = {
        {"at the cap", MakeZip({{"z.syx", std::string(1000, 'z')}}), 1000, UnzipResult::Extracted},
        {"over the cap", MakeZip({{"z.syx", std::string(1001, 'z')}}), 1000, UnzipResult::TooLarge},
        {"a run of zeros over the cap", MakeZip({{"z.syx", zeros}}), 4096, UnzipResult::TooLarge},
    };
    for (const auto& c : cases) {
        List(c.archive);
        zip.SetSizeCap(c.cap);
        const Extraction got = zip.UnzipToMemory(1);
        EXPECT_EQ(got.Result, c.result) << c.what;
        if (c.result == UnzipResult::TooLarge) {
            EXPECT_NE(got.Error.find("too large"), std::string::npos) << got.Error;
        }
        zip.SetZipFile("");
    }

    // Doctored records: the data runs past its declared size, falls short of it, or
    // fails its CRC.
    const std::vector<uint8_t> deflated = MakeZip({{"z.syx", zeros}});
    const std::vector<uint8_t> stored = MakeZip({{"z.syx", std::string(300, 's'), 0, "", true}});
    // The entry holds 5000 zeros. Declared as 10 bytes, it still has data left when the size is
    // reached; declared as 6000, it runs out 1000 bytes early. The CRC cases keep the right size,
    // so the checksum alone can reveal them.
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        RecordField field;
        uint32_t value;
    } doctored[] = {
        {"declared smaller than it inflates to", deflated, RecordField::UncompressedSize, 10},
        {"declared larger than it inflates to", deflated, RecordField::UncompressedSize, 6000},
        {"deflated with a wrong CRC", deflated, RecordField::Crc, 0x12345678},
        {"stored with a wrong CRC", stored, RecordField::Crc, 0x12345678},
    };
    for (const auto& c : doctored) {
        // Patched in a copy, since the case table is const.
        std::vector<uint8_t> archive = c.archive;
        PatchRecords(archive, c.field, c.value);
        List(archive);
        // The loop above leaves the cap at 4096. Without this reset the entry declared as 6000
        // bytes could be turned away as too large before its damage was found.
        zip.SetSizeCap(DefaultEntrySizeCap);
        const Extraction got = zip.UnzipToMemory(1);
        EXPECT_EQ(got.Result, UnzipResult::Damaged) << c.what;
        EXPECT_TRUE(got.Bytes.empty()) << c.what;
        EXPECT_FALSE(got.Error.empty()) << c.what;
        zip.SetZipFile("");
    }
}

TEST_F(UnzipTest, HostileAndDuplicateNamesExtractTheChosenEntry) {
    std::vector<uint8_t> archive = MakeZip({{"../../x.syx", "traversal"},
                                            {"/abs.syx", "absolute"},
                                            {"dup.syx", "first"},
                                            {"dup.syy", "second"}});
    // The second name is made a duplicate in the finished bytes. Both names are seven characters
    // long, so nothing in the archive moves and its offsets still hold.
    RenameRecords(archive, "dup.syy", "dup.syx");
    List(archive);
    ASSERT_EQ(zip.FileCount(), 4);
    const struct {
        const char *name, *directory, *bytes;
    } expected[] = {{"x.syx", "../..", "traversal"},
                    {"abs.syx", "", "absolute"},
                    {"dup.syx", "", "first"},
                    {"dup.syx", "", "second"}};
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(zip.FileName(i), expected[i - 1].name);
        EXPECT_EQ(zip.FileDirectory(i), expected[i - 1].directory);
        // The index picks the entry, not the name: 3 and 4 are both dup.syx and must give "first"
        // and "second". The ".." and the leading slash only show up in the directory and name, as
        // the data goes to memory.
        const Extraction got = zip.UnzipToMemory(i);
        EXPECT_EQ(got.Result, UnzipResult::Extracted) << i;
        EXPECT_EQ(got.Bytes, Bytes(expected[i - 1].bytes)) << i;
    }
}

TEST_F(UnzipTest, AnArchiveReplacedSinceItWasListedOpensNothing) {
    List(MakeZip({{"a.syx", "one"}, {"b.syx", "two"}}));
    // The same two entries in the other order. Index 1 was listed as a.syx but now leads to b.syx,
    // so the extraction must report Changed and not hand over the wrong entry's bytes.
    WriteBytes(zip.ZipFile(), MakeZip({{"b.syx", "two"}, {"a.syx", "one"}}));
    EXPECT_EQ(zip.UnzipToMemory(1).Result, UnzipResult::Changed);
    std::filesystem::remove(zip.ZipFile());
    EXPECT_EQ(zip.UnzipToMemory(2).Result, UnzipResult::Unavailable);
}

// What tells a change is the archive's identity, size and time and each entry's CRC: an
// entry rewritten in place with data of the same size is no longer the one listed.
TEST_F(UnzipTest, AnArchiveRewrittenSinceItWasListedIsKnownToHaveChanged) {
    const std::vector<uint8_t> listed =
        MakeZip({{"a.syx", "one", 0, "", true}, {"b.syx", "two", 0, "", true}});
    const std::vector<uint8_t> swapped =
        MakeZip({{"a.syx", "ONE", 0, "", true}, {"b.syx", "two", 0, "", true}});
    // Both archives store their data unpacked and "one" is as long as "ONE", so the size of the
    // file cannot tell them apart.
    ASSERT_EQ(listed.size(), swapped.size());
    List(listed);
    std::string why;
    EXPECT_TRUE(zip.StillAsListed(why)) << why;
    WriteBytes(zip.ZipFile(), swapped);
    EXPECT_EQ(zip.UnzipToMemory(1).Result, UnzipResult::Changed)
        << "same name and size, another CRC";
    // UnzipToMemory judges the one entry it is asked for, so b.syx, whose record is the same in
    // both archives, still opens. StillAsListed judges the archive as a whole and so refuses it.
    EXPECT_EQ(zip.UnzipToMemory(2).Result, UnzipResult::Extracted) << "the entry that stayed";
    EXPECT_FALSE(zip.StillAsListed(why));
    EXPECT_FALSE(why.empty());

    // The same bytes under a new identity (replaced by a rename) are another file.
    WriteBytes(zip.ZipFile(), listed);
    // Starts over with a fresh list, because the one held so far belongs to the file as it was
    // before the two rewrites.
    zip.SetZipFile(zip.ZipFile());
    ASSERT_TRUE(zip.Directory(why)) << why;
    EXPECT_TRUE(zip.StillAsListed(why)) << why;
    const std::string other = zip.ZipFile() + ".new";
    WriteBytes(other, listed);
    std::filesystem::rename(other, zip.ZipFile());
    EXPECT_FALSE(zip.StillAsListed(why));

    // Moved to a copy of the same bytes, the list holds for the copy.
    const std::string copy = other + ".copy";
    WriteBytes(copy, listed);
    zip.Moved(copy);
    EXPECT_TRUE(zip.StillAsListed(why)) << why;
    std::filesystem::remove(copy);
    EXPECT_FALSE(zip.StillAsListed(why));
    // The reason is expected to carry the system's own text for a file that does not exist.
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

} // namespace
