/*
 * Loads DO356.sys and DO356.ui, the model data files, and checks both the tables they fill and the
 * reasons given when they are refused. Good fixture files are read into memory, altered by a few
 * bytes, written to a temporary folder and passed to LoadSysFiles. The tables are program-wide, so
 * a refused load must leave them as the last good one did, and the fixture loads them afresh
 * before each of its tests.
 */
#include "patchdata/ModelData.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ModelFixture.h"

using namespace rw;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A folder of its own holding the given files (absent when not given).
class Folder {
  public:
    // The folder is emptied first, so files left by an earlier run can't stand in for one the test
    // means to be absent. The path depends on the name alone, so two live folders need different
    // names.
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() / ("rw_md_" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    // Writing again replaces the file, which lets a test change one folder between two loads;
    // returning the folder allows chained calls.
    Folder& Sys(const std::vector<uint8_t>& b) { return Write(path_ / "DO356.sys", b), *this; }
    Folder& Ui(const std::vector<uint8_t>& b) { return Write(path_ / "DO356.ui", b), *this; }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// The offset where each string table of a ui file begins, and its end.
std::vector<std::size_t> TableStarts(const std::vector<uint8_t>& ui) {
    // Tables have no index in the file, so each start is found by reading the table before it. The
    // first follows the two version bytes. The result has one entry more than there are tables.
    std::vector<std::size_t> starts;
    std::size_t pos = 2;
    std::vector<std::string> t;
    for (int i = 0; i < UiTableCount; ++i) {
        starts.push_back(pos);
        EXPECT_TRUE(ReadStringTable(ui, pos, t));
    }
    starts.push_back(pos);
    return starts;
}

// Keeps the raw bytes of both good files for tests to damage. A failed check in SetUp stops the
// test body from running, so the bodies can rely on the size of sys and on loaded tables.
class ModelDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sys = Read(ModelFixture() / "DO356.sys");
        ui = Read(ModelFixture() / "DO356.ui");
        ASSERT_EQ(sys.size(), std::size_t(SysFileSize));
        ASSERT_TRUE(LoadFixture());
    }
    std::vector<uint8_t> sys, ui;
};

} // namespace

TEST_F(ModelDataTest, LoadsTheFixtureFiles) {
    const ModelTables& t = ModelData();
    // One name for each GT-3 position, 0 to 373.
    EXPECT_EQ(t.Strings(ParamNamesGT3).size(), 374u);
    EXPECT_EQ(t.Strings(ParamNamesGT3)[10], "G10!O0!O1");
    EXPECT_EQ(t.Strings(TargetNamesGT6).size(), 237u);
    EXPECT_EQ(t.ParamFormatGT5[31], 30);
    EXPECT_EQ(t.ParamMaxGT3[84], 16383);
    EXPECT_EQ(t.ParamMaxGT6[236], 4);
    EXPECT_EQ(t.PresetPatchesGT5.size(), 52950u);
}

TEST_F(ModelDataTest, AnUpperBoundOfZeroHoldsOneStringAndALengthOfZeroIsEmpty) {
    // A table stores the index of its last entry rather than a count, so 0 still means one string.
    EXPECT_EQ(ModelData().Strings(ValueList107), std::vector<std::string>{"Only"});
    EXPECT_EQ(ModelData().Strings(ValueList106), std::vector<std::string>{""});
}

TEST_F(ModelDataTest, PresetsVaryByBankFastest) {
    // Name character 6 of the init patches is the bank's second digit: "Init 36-1".
    const std::size_t first = 5363 + (226 * 4 + 0) * 50;
    // Banks count from 0 and the GT-3 presets start at bank 35, so the offset is 5363 + (position
    // * 4 + number) * 50 + (bank - 35). Position 226 of bank 35, number 0, is at 5363 + 904 * 50 =
    // 50563.
    EXPECT_EQ(ModelData().PresetByte(3, 35, 0, 226), sys[first]);
    EXPECT_EQ(ModelData().PresetByte(3, 36, 0, 226), sys[first + 1]);
    EXPECT_EQ(sys[first], '6');
    EXPECT_EQ(sys[first + 1], '7');
    EXPECT_EQ(ModelData().PresetByte(3, 35, 0, 0), sys[5363]);
    // The 50 preset banks are 35 to 84; one step outside on either side there is no value.
    EXPECT_FALSE(ModelData().PresetByte(3, 34, 0, 0));
    EXPECT_FALSE(ModelData().PresetByte(3, 85, 0, 0));
    EXPECT_FALSE(ModelData().PresetByte(5, 20, 5, 0));
    EXPECT_FALSE(ModelData().PresetByte(6, 35, 0, 394));
}

TEST_F(ModelDataTest, MissingFilesAreReportedBeforeAnyIsRead) {
    // A sys file of its own that would change the tables, were it read.
    auto other = sys;
    other[227416] = 7; // ParamFormatGT3[0]
    Folder noUi("noui");
    noUi.Sys(other);
    // Reading the sys file before looking for the ui file would leave the 7 in the tables.
    const LoadResult r = LoadSysFiles(noUi.Path());
    EXPECT_EQ(r.failure, LoadFailure::UiMissing);
    EXPECT_EQ(r.reason, "Unable to open DO356.ui file");
    EXPECT_EQ(ModelData().ParamFormatGT3[0], 0);

    Folder none("none");
    EXPECT_EQ(LoadSysFiles(none.Path()).reason, "Unable to open DO356.sys file");
    // With only the ui file present, the sys file is still the one reported.
    none.Ui(ui);
    EXPECT_EQ(LoadSysFiles(none.Path()).reason, "Unable to open DO356.sys file");
}

TEST_F(ModelDataTest, VersionsOtherThanTwoAreRefused) {
    struct Case {
        uint8_t lo, hi;
    };
    // The version is two bytes, low byte first. {0, 2} is 512, and would pass as 2 if the bytes
    // were read in the wrong order.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{0, 2}}) {
        auto badSys = sys;
        badSys[0] = c.lo;
        badSys[1] = c.hi;
        // The ui is damaged too: reaching it would report another reason.
        Folder f("version");
        f.Sys(badSys).Ui({0x02});
        EXPECT_EQ(LoadSysFiles(f.Path()).reason, "DO356.sys file is wrong version") << int(c.lo);
        auto badUi = ui;
        badUi[0] = c.lo;
        badUi[1] = c.hi;
        f.Sys(sys).Ui(badUi);
        EXPECT_EQ(LoadSysFiles(f.Path()).reason, "DO356.ui file is wrong version") << int(c.lo);
    }
}

TEST_F(ModelDataTest, DamagedFilesAreRefusedAndLeaveTheTablesAsTheyWere) {
    const auto starts = TableStarts(ui);
    auto cut = [&](std::size_t n) { return std::vector<uint8_t>(ui.begin(), ui.begin() + n); };
    auto withUpperBound = [&](int16_t n) {
        auto b = ui;
        b[starts[0]] = uint8_t(n & 0xFF);
        b[starts[0] + 1] = uint8_t((n >> 8) & 0xFF);
        return b;
    };
    // Table 0 (the GT-3 block names, which the listing reads up to entry 11) one entry short.
    auto shortTable = withUpperBound(10);
    {
        // An upper bound of 10 means 11 entries, each a two-byte length and its text. Stepping
        // over those and erasing up to the next table leaves a well-formed file whose only fault
        // is the missing entry 11.
        std::size_t pos = starts[0] + 2;
        for (int i = 0; i < 11; ++i) pos += 2 + (shortTable[pos] | (shortTable[pos + 1] << 8));
        shortTable.erase(shortTable.begin() + long(pos), shortTable.begin() + long(starts[1]));
    }
    auto trailing = ui;
    trailing.push_back(0);
    auto longSys = sys;
    longSys.push_back(0);

    struct Case {
        const char* what;
        std::vector<uint8_t> sys, ui;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"sys one byte short", std::vector<uint8_t>(sys.begin(), sys.end() - 1), ui,
         "DO356.sys file is damaged"},
        {"sys one byte long", longSys, ui, "DO356.sys file is damaged"},
        {"sys of one byte", {0x02}, ui, "DO356.sys file is damaged"},
        {"ui cut inside the last table", sys, cut(ui.size() - 1), "DO356.ui file is damaged"},
        {"ui cut after a table", sys, cut(starts[40]), "DO356.ui file is damaged"},
        {"ui of its version only", sys, cut(2), "DO356.ui file is damaged"},
        {"negative upper bound", sys, withUpperBound(-1), "DO356.ui file is damaged"},
        {"table shorter than its reader", sys, shortTable, "DO356.ui file is damaged"},
        {"bytes after table 76", sys, trailing, "DO356.ui file is damaged"},
    };
    // Compared because the short-table case changes this very table: storing it before checking it
    // would show here. The tables aren't reloaded between cases.
    const auto before = ModelData().Strings(BlockNamesGT3);
    for (const Case& c : cases) {
        Folder f("damaged");
        f.Sys(c.sys).Ui(c.ui);
        const LoadResult r = LoadSysFiles(f.Path());
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        EXPECT_EQ(ModelData().Strings(BlockNamesGT3), before) << c.what;
    }
}

TEST(ModelDataMessage, FailureBoxText) {
    EXPECT_EQ(LoadFailureMessage("DO356.ui file is damaged"),
              "Error during initialisation\r\nDO356.ui file is damaged\r\nCannot run program");
}
