/*
 * Runs the generator on the small fixture source as it stands and on copies with one fault apiece.
 * The untouched source must give a DO356.sys of a known size; a broken copy must give a false
 * result, a message that matches the case's pattern and no DO356.sys. The faulty copies come from
 * BadSource, which also notices when a pattern no longer matches the fixture. The last test starts
 * the two build programs as separate processes and judges them by exit status.
 */
#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

#include "BadSource.h"
#include "ModelBuild.h"

using namespace rw::gen;
using namespace rw::gen::test;

TEST(Generator, TheFixtureSourceIsClean) {
    std::vector<std::string> errors;
    const fs::path out = fs::temp_directory_path() / "rw_gen_ok";
    EXPECT_TRUE(Generate(kFixture, out, errors)) << Joined(errors);
    // The exact size pins the output's length, so a change to the fixture or the written format
    // that alters it needs a new number here. file_size throws when the file is missing, which
    // fails the test too.
    EXPECT_EQ(fs::file_size(out / "DO356.sys"), 230779u);
    fs::remove_all(out);
}

TEST(Generator, BadSourcesAreRefusedWithTheRowNamed) {
    const std::string longEntry(40000, 'x');
    // A row reads position, name, format code, largest value, init value. Patterns start with a
    // newline to tie them to the start of a row, so "30 |" cannot match inside "130 |", and the
    // replacement has to put that newline back. Removing a row matches the newlines on both sides
    // and returns one.
    const std::vector<BadCase> cases = {
        {"a position without a name", "gt3/params.txt", Line("\n30 \\| P30 \\|", "\n30 | |"),
         R"(gt3/params\.txt:\d+: position 30 has no name)"},
        {"a format code without a rule", "gt3/params.txt",
         Line("\n30 \\| P30 \\| 5 \\|", "\n30 | P30 | 15 |"),
         R"(gt3/params\.txt:\d+: position 30: format code 15 has no display rule)"},
        {"a list code beyond its list", "gt5/params.txt",
         Line("\n31 \\| P31 \\| 30 \\| 1 \\|", "\n31 | P31 | 30 | 2 |"),
         R"(gt5/params\.txt:\d+: position 31: largest value 2 is beyond what code 30 can show \(1\))"},
        {"an option group short of options", "gt3/params.txt", Line("G10!O0!O1", "G10!O0"),
         R"(gt3/params\.txt:\d+: position 10: the switch group needs 2 "!" options, the name has 1)"},
        {"a single box with options", "gt6/params.txt", Line("Box280", "Box280!A"),
         R"(gt6/params\.txt:\d+: position 280: the switch group needs 0)"},
        {"a type byte beyond its types", "gt3/params.txt",
         Line("Type1 \\| 120 \\| 5", "Type1 | 120 | 4"),
         R"(gt3/params\.txt:\d+: position 1: the type byte's largest value 4 differs from its type-name table \(5\))"},
        {"a type-name table short of a type", "strings.txt",
         Line("\nSfxTypeNamesGT3\\[5\\]\n", "\n"),
         R"(strings\.txt:\d+: table 09_SfxTypeNamesGT3 holds 5 entries)"},
        {"a table shorter than its readers", "strings.txt", Line("\nHarmonyNames\\[28\\]\n", "\n"),
         R"(strings\.txt:\d+: table 41_HarmonyNames holds 28 entries, its readers need 29)"},
        {"a string outside Windows-1252", "strings.txt", Line("ValueList31\\[0\\]", "Snow \u2603"),
         R"(table 36_ValueList31 entry 0 does not encode in Windows-1252)"},
        {"a string beyond a 16-bit length", "strings.txt", Line("ValueList31\\[0\\]", longEntry),
         R"(table 36_ValueList31 entry 0 is longer than 32767 bytes)"},
        {"a position without a row", "gt6/params.txt",
         Line("\n30 \\| P30 \\| 13 \\| 127 \\| 0\n", "\n"),
         R"(gt6/params\.txt: position 30 has no row)"},
        {"a position given twice", "gt6/params.txt", Line("\n30 \\| P30", "\n31 | P30"),
         R"(gt6/params\.txt:\d+: position 31 already has the row at gt6/params\.txt:\d+)"},
        {"an init value beyond the largest value", "gt5/params.txt",
         Line("\n31 \\| P31 \\| 30 \\| 1 \\| 0", "\n31 | P31 | 30 | 1 | 2"),
         R"(gt5/params\.txt:\d+: position 31: init value 2 is outside 0 to 1)"},
        {"a one-byte value above 127", "gt6/params.txt",
         Line("\n30 \\| P30 \\| 13 \\| 127", "\n30 | P30 | 13 | 128"),
         R"(gt6/params\.txt:\d+: position 30: largest value 128 is outside 0 to 127)"},
        {"a target without a row", "gt5/targets.txt", Line("\n125 \\| 202 \\| T\\{p\\}\n", "\n"),
         R"(gt5/targets\.txt: table 67_TargetNamesGT5 holds 125 entries)"},
        {"a target on another position than the unit's numbering", "gt5/targets.txt",
         Line("\n121 \\| 198 \\|", "\n121 | 197 |"),
         R"(gt5/targets\.txt:\d+: target 121 controls position 198, not 197)"},
    };
    ExpectEachRefused(cases, kFixture, Generate, "DO356.sys");
}

// A position without a name has to stop both programs, since either one reads the same source
// folder.
TEST(Generator, TheBuildStepsFailOnBadData) {
    BadSource bad("gt3/params.txt", Line("\n30 \\| P30 \\|", "\n30 | |"));
    for (const char* program : {GEN_DO356, GEN_POSITIONS}) {
        // The paths are quoted because the temporary folder may contain spaces; the expected error
        // text is dropped to keep it out of the test log.
        const std::string command = std::string(program) + " \"" + bad.Data().string() + "\" \"" +
                                    bad.Out().string() + "\" 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << program;
    }
}
