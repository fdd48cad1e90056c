/*
 * Checks the names derived for the positions of the three models. NamesOf reads a source folder
 * and gathers names, counts and errors in one Named, which the first test compares with known
 * values from the shipped data. The second test breaks copies of that same data and expects
 * GeneratePositionHeaders to refuse them.
 */
#include <array>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "BadSource.h"
#include "PositionNames.h"
#include "patchdata/Models.h"

using namespace rw::gen;
using namespace rw::gen::test;

namespace {

// The names of each model of a source, by name; the errors of all three.
struct Named {
    // Two equal names fall together in a map and the later value wins, so a clash shows up as a
    // map smaller than the matching count.
    std::array<std::map<std::string, int>, 3> names;
    std::array<std::size_t, 3> counts{};
    std::vector<std::string> errors;
};

Named NamesOf(const fs::path& dir) {
    Named n;
    const Sources sources = ReadSources(dir, n.errors);
    // The arrays in Named have three places, so a source with more models would need them enlarged
    // first.
    for (std::size_t k = 0; k < sources.models.size(); ++k) {
        const std::vector<PositionName> names = PositionNames(sources.models[k], n.errors);
        n.counts[k] = names.size();
        for (const PositionName& p : names) n.names[k][p.name] = p.value;
    }
    return n;
}

} // namespace

TEST(PositionNames, TheShippedDataNamesEachPositionOnce) {
    const Named n = NamesOf(kData);
    // Stops here on an error, because the checks below mean little for a source that was not read
    // whole.
    ASSERT_EQ(Joined(n.errors), "");
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(n.names[k].size(), n.counts[k]) << "model " << k;

    struct Case {
        std::size_t model; // 0 GT-3, 1 GT-5, 2 GT-6
        const char* name;
        int value;
    };
    // One name can lie elsewhere in another model: RvbType is 236, 194 or 188 here.
    const Case cases[] = {
        {2, "RvbType", 236},         {0, "RvbType", 194},        {1, "RvbType", 188},
        {2, "CsLevel", 6},           {2, "LmLevel", 10},         {2, "Fx1Switch", 0},
        {0, "MstrSwitch", 204},      {2, "FwWahType", 56},       {2, "Afb2Freq", 31},
        {2, "TwoCeLowRate", 145},    {0, "HrVoice2Level", 94},   {0, "HrVoice2PreDelayLow", 93},
        {2, "SddDelayTimeLow", 164}, {1, "SwitchesExpCtl", 7},   {0, "Chain12", 219},
        {0, "PatchName", 220},       {2, "PatchNameLength", 16}, {2, "AssignSource", 306},
        {2, "AssignStride", 12},     {1, "AssignCount", 8},      {0, "AssignForm", 261},
    };
    for (const Case& c : cases) {
        const auto at = n.names[c.model].find(c.name);
        ASSERT_NE(at, n.names[c.model].end()) << c.name;
        EXPECT_EQ(at->second, c.value) << c.name;
    }
    // Reserved bytes have no name, and neither do the positions after a run's first.
    EXPECT_EQ(n.names[2].count("Fx1Reserved"), 0u);
    // The map is keyed by name, so a search by value needs the values in a set. PatchName is 220,
    // and 221 must not appear.
    std::set<int> gt3;
    for (const auto& [name, value] : n.names[0]) gt3.insert(value);
    EXPECT_EQ(gt3.count(221), 0u);
}

TEST(PositionNames, NamesThatClashOrAreNoIdentifiersAreRefusedWithTheRowsNamed) {
    const std::vector<BadCase> cases = {
        {"two rows of one type that the remark does not tell apart", "gt6/params.txt",
         Line("\n26 \\| F\\.B\\. Level \\| 0 \\| 100 \\| 50 \\| FB harmonic",
              "\n26 | F.B. Level | 0 | 100 | 50 | FB fundamental"),
         R"(gt6/params\.txt:\d+: position 26 would be named FbFundamentalLevel, as )"
         R"(gt6/params\.txt:\d+: position 25 is)"},
        {"two rows of one block with one caption", "gt5/params.txt",
         Line("\n197 \\| NS Release", "\n197 | NS Threshold"),
         R"(gt5/params\.txt:\d+: position 197 would be named MstrNsThreshold, as )"
         R"(gt5/params\.txt:\d+: position 196 is)"},
        {"a block name that starts with a digit", "gt3/params.txt",
         Line("\n\\[Chain\\]", "\n[2Chain]"),
         R"(gt3/params\.txt:\d+: position 208: the name "2ChainChain1" is no identifier)"},
        {"a block line without its closing bracket", "gt6/params.txt",
         Line("\n\\[Rvb\\] RVB block", "\n[Rvb RVB block"),
         R"(gt6/params\.txt:\d+: a block line needs \[Name\] and its heading)"},
    };
    // These cases start from the shipped data because they rely on its real captions.
    // GT3Positions.h must be absent even when the broken file belongs to GT-5 or GT-6, so a fault
    // in one model has to hold back the header of another.
    ExpectEachRefused(cases, kData, GeneratePositionHeaders, "GT3Positions.h");
}
