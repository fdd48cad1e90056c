// Finding the plug-ins: which values count as compatible, which files of the folder
// are plug-ins and under which base name, and that no file that is not one of the
// program's plug-ins is ever loaded.

#include <cstdlib>

#include <QFile>

#include <gtest/gtest.h>

#include "PlugInFolder.h"
#include "plugins/PlugInDiscovery.h"

namespace rw {
namespace {

// Checks how a value is judged compatible and how a folder is scanned, with real plug-in files
// copied into a temporary folder. Each scan test sets up its files, links and permissions first,
// since FindPlugIns looks at the folder as it stands, and then compares two lists: the plug-ins
// found and the entries passed over with their reasons. BaseNames and Passed turn those lists into
// strings in the order the scan gave, so the comparisons check the sorting too.
TEST(IsCompatible, OnlyBitsEightToFifteenCount) {
    // A value passes when bits 8 to 15 are not all zero: 0x12300 has 23h there and passes, while
    // 0x10000 and 0xFFFF00FF have 00h there and fail whatever the other bits hold.
    const struct {
        int32_t value;
        bool compatible;
    } cases[] = {
        {0x100, true},    {0x12300, true}, {0xFF00, true}, {int32_t(0xFFFF01FF), true},
        {0x10000, false}, {0xFF, false},   {0, false},     {int32_t(0xFFFF00FF), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCompatible(c.value), c.compatible) << std::hex << c.value;
}

QStringList BaseNames(const std::vector<PlugInFile>& found) {
    QStringList names;
    for (const PlugInFile& f : found) names.append(f.baseName);
    return names;
}

// Each file passed over as "name: reason".
QStringList Passed(const PlugInScan& scan) {
    QStringList passed;
    for (const PassedOverEntry& e : scan.passed) passed.append(e.name + ": " + e.reason);
    return passed;
}

TEST(FindPlugIns, PlugInsAreFoundByNameAndNothingElseIsLoaded) {
    // The check at the end needs the variable absent, so a value inherited from the environment
    // must go before the scan.
    unsetenv("RIGWRIGHT_TEST_LIBRARY_LOADED");
    test::PlugInFolder folder;
    folder.Add("patch_tool", "Zeta.so");
    folder.Add("patch_tool", "alpha.so");
    folder.Add("wide_bits", "X.SO");
    folder.Add("low_byte", "Beta.so"); // a plug-in even though it is not compatible
    // This file and tool.dll do not end in .so, so they show up in neither list: only entries with
    // the suffix get a reason.
    folder.Add("patch_tool", "tool.so.bak");
    folder.Add("patch_tool", "tool.dll");
    folder.Add("NotAPlugIn", "plain.so");
    folder.Add("OtherPlugIn", "other.so");
    folder.AddText("notes.so", "not a library\n");
    folder.AddText("empty.so", "");
    folder.AddText(".so", "a file with no base name\n");
    // A directory with the right suffix, to show that the name alone does not make a plug-in.
    QDir(folder.Path()).mkdir("folder.so");

    const PlugInScan scan = FindPlugIns(folder.Path());
    // The order ignores case, as a plain byte order would put alpha last, and X.SO shows that the
    // suffix may be in capitals.
    EXPECT_EQ(BaseNames(scan.found), (QStringList{"alpha", "Beta", "X", "Zeta"}));
    for (const PlugInFile& f : scan.found) EXPECT_TRUE(QFileInfo(f.path).isAbsolute());
    EXPECT_EQ(Passed(scan),
              (QStringList{
                  ".so: no name before \".so\"",
                  "empty.so: an empty file",
                  "folder.so: not a file",
                  "notes.so: not a plug-in (no Qt plug-in data in it)",
                  "other.so: a plug-in of another interface (org.example.SomethingElse/1), not "
                  "org.rigwright.PlugInFactory/1",
                  "plain.so: not a plug-in (no Qt plug-in data in it)",
              }));
    // GoogleTest builds the message only when the check fails, so a null pointer is not streamed
    // when it passes.
    EXPECT_EQ(getenv("RIGWRIGHT_TEST_LIBRARY_LOADED"), nullptr)
        << "loaded: " << getenv("RIGWRIGHT_TEST_LIBRARY_LOADED");
}

TEST(FindPlugIns, FilesOthersCouldChangeOrThatLeadOutsideArePassedOver) {
    test::PlugInFolder folder;
    folder.Add("patch_tool", "kept.so");
    // setPermissions replaces the whole set of permissions, so the group's write bit is the one
    // thing that sets this file apart from a file only its owner can write.
    QFile::setPermissions(folder.Add("patch_tool", "group.so"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    QFile::setPermissions(folder.Add("patch_tool", "world.so"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
    const QString outside = folder.Outside("elsewhere.so");
    // The link's target is a working plug-in, so link-out.so can only be passed over for where it
    // leads.
    ASSERT_TRUE(QFile::copy(test::BuiltPlugIn("patch_tool"), outside));
    ASSERT_TRUE(QFile::link(outside, folder.FilePath("link-out.so")));
    ASSERT_TRUE(QFile::link(folder.FilePath("kept.so"), folder.FilePath("link-in.so")));
    const PlugInScan scan = FindPlugIns(folder.Path());
    // A link that stays inside the folder counts as a plug-in of its own, under the link's name
    // and beside its target.
    EXPECT_EQ(BaseNames(scan.found), (QStringList{"kept", "link-in"}));
    const QString others =
        ": another user could change it (owned by another user, or writable by others)";
    EXPECT_EQ(Passed(scan), (QStringList{"group.so" + others,
                                         "link-out.so: a link to a file outside the Plugins folder",
                                         "world.so" + others}));

    // The same folder is scanned again with one more permission bit: kept.so, found a moment ago,
    // must now go, and one entry for the folder stands in place of one for each file.
    QFile::setPermissions(folder.Path(), QFile::permissions(folder.Path()) | QFile::WriteOther);
    const PlugInScan open = FindPlugIns(folder.Path());
    EXPECT_TRUE(open.found.empty()) << "a folder anyone can write to";
    EXPECT_EQ(Passed(open),
              QStringList(folder.Path() + ": the Plugins folder is a folder that another user "
                                          "could change: nothing in it is loaded"));
}

TEST(FindPlugIns, APlugInsFolderLinkedToAFolderAnyoneCanWriteIsSaid) {
    test::PlugInFolder folder;
    const QString shared = folder.Outside("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QFile::copy(test::BuiltPlugIn("patch_tool"), shared + "/tool.so"));
    ASSERT_TRUE(QFile::setPermissions(shared, QFile::permissions(shared) | QFile::WriteOther));
    const QString link = folder.Outside("Plugins-link");
    ASSERT_TRUE(QFile::link(shared, link));
    const PlugInScan scan = FindPlugIns(link);
    EXPECT_TRUE(scan.found.empty());
    // The entry is named by the link as it was passed in, but the reason gives the resolved
    // target; canonicalFilePath also resolves links above the temporary folder.
    EXPECT_EQ(Passed(scan),
              QStringList(link + ": the Plugins folder is a link to a folder (" +
                          QFileInfo(shared).canonicalFilePath() +
                          ") that another user could change: nothing in it is loaded"));
}

TEST(FindPlugIns, NoFolderOrAnEmptyOneFindsNothing) {
    test::PlugInFolder folder;
    // The second path does not exist, and a missing folder must be as silent as an empty one, with
    // no entry passed over.
    for (const QString& path : {folder.Path(), folder.FilePath("missing")}) {
        const PlugInScan scan = FindPlugIns(path);
        EXPECT_TRUE(scan.found.empty() && scan.passed.empty()) << path.toStdString();
    }
}

} // namespace
} // namespace rw
