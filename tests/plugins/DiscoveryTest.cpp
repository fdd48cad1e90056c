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

TEST(IsCompatible, OnlyBitsEightToFifteenCount) {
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

TEST(FindPlugIns, PlugInsAreFoundByNameAndNothingElseIsLoaded) {
    unsetenv("RIGWRIGHT_TEST_LIBRARY_LOADED");
    test::PlugInFolder folder;
    folder.Add("patch_tool", "Zeta.so");
    folder.Add("patch_tool", "alpha.so");
    folder.Add("wide_bits", "X.SO");
    folder.Add("low_byte", "Beta.so"); // a plug-in even though it is not compatible
    folder.Add("patch_tool", "tool.so.bak");
    folder.Add("patch_tool", "tool.dll");
    folder.Add("NotAPlugIn", "plain.so");
    folder.Add("OtherPlugIn", "other.so");
    folder.AddText("notes.so", "not a library\n");
    folder.AddText(".so", "a file with no base name\n");
    QDir(folder.Path()).mkdir("folder.so");

    const std::vector<PlugInFile> found = FindPlugIns(folder.Path());
    EXPECT_EQ(BaseNames(found), (QStringList{"alpha", "Beta", "X", "Zeta"}));
    for (const PlugInFile& f : found) EXPECT_TRUE(QFileInfo(f.path).isAbsolute());
    EXPECT_EQ(getenv("RIGWRIGHT_TEST_LIBRARY_LOADED"), nullptr)
        << "loaded: " << getenv("RIGWRIGHT_TEST_LIBRARY_LOADED");
}

TEST(FindPlugIns, FilesOthersCouldChangeOrThatLeadOutsideAreSkipped) {
    test::PlugInFolder folder;
    folder.Add("patch_tool", "kept.so");
    QFile::setPermissions(folder.Add("patch_tool", "group.so"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    QFile::setPermissions(folder.Add("patch_tool", "world.so"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
    const QString outside = folder.Outside("elsewhere.so");
    ASSERT_TRUE(QFile::copy(test::BuiltPlugIn("patch_tool"), outside));
    ASSERT_TRUE(QFile::link(outside, folder.FilePath("link-out.so")));
    ASSERT_TRUE(QFile::link(folder.FilePath("kept.so"), folder.FilePath("link-in.so")));
    EXPECT_EQ(BaseNames(FindPlugIns(folder.Path())), (QStringList{"kept", "link-in"}));

    QFile::setPermissions(folder.Path(), QFile::permissions(folder.Path()) | QFile::WriteOther);
    EXPECT_TRUE(FindPlugIns(folder.Path()).empty()) << "a folder anyone can write to";
}

TEST(FindPlugIns, NoFolderOrAnEmptyOneFindsNothing) {
    test::PlugInFolder folder;
    EXPECT_TRUE(FindPlugIns(folder.Path()).empty());
    EXPECT_TRUE(FindPlugIns(folder.FilePath("missing")).empty());
}

} // namespace
} // namespace rw
