// The Tools menu items of the compatible plug-ins, their captions, order and state, and
// the About PlugIns text.

#include <QAction>
#include <QMenu>

#include "HostFixture.h"

namespace rw {
namespace {

using test::HostTest;

// Loads sets of test plug-ins and reads back the Tools menu and the About box. ToolsCaptions lists
// just the visible actions, with "-" for a separator, so one comparison covers captions, order and
// visibility. Files have to be in the folder before the host loads it, because the items are made
// from what is there at that moment. The About texts are read from the message boxes the fixture
// collects, which a test clears before it triggers the item.
QStringList ToolsCaptions(const MainMenus& m) {
    QStringList captions;
    for (QAction* a : m.mnuTools->actions())
        if (a->isVisible()) captions.append(a->isSeparator() ? "-" : a->text());
    return captions;
}

TEST_F(HostTest, CompatiblePlugInsGetItemsInNameOrderAboveTheSeparator) {
    // A, C and E are compatible and B and D are not, so the items 1, 2 and 3 stand for A, C and E:
    // an item's index counts compatible plug-ins, not files.
    const QString a = plugIns.Add("patch_tool", "A.so");
    plugIns.Add("low_byte", "B.so");
    const QString c = plugIns.Add("unnamed", "C.so");
    plugIns.Add("high_word", "D.so");
    plugIns.Add("wide_bits", "E.so");
    PlugInHost& h = Load();
    ASSERT_EQ(h.PlugInNames().size(), 5u) << "every plug-in is named, compatible or not";

    const MainMenus& m = mdi->Menus();
    ASSERT_EQ(m.mnuAddIn.size(), 4) << "the template and three items";
    EXPECT_FALSE(m.mnuAddIn[0]->isVisible());
    EXPECT_TRUE(m.mnuToolsSep->isVisible());
    const QStringList tools = ToolsCaptions(m);
    ASSERT_GE(tools.size(), 5);
    EXPECT_EQ(tools.mid(0, 5),
              (QStringList{"Patch Tool", "C", "Wide Bits", "-", "&About PlugIns..."}))
        << "C has no MenuEntry: its base name";

    // With no librarian window the items are disabled; the second one runs C.
    EXPECT_FALSE(m.mnuAddIn[2]->isEnabled());
    SyxForm* form = Open("a.syx", test::SetOf(6, {{0, 0}}));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(m.mnuAddIn[2]->isEnabled());
    // Emptying both logs here leaves only what the trigger below causes, so a call to the wrong
    // plug-in would show.
    test::TakeLog(a);
    test::TakeLog(c);
    // A run needs a selected patch; without this click the plug-in would not get as far as Setup.
    Click(form, 0, 0);
    m.mnuAddIn[2]->trigger();
    EXPECT_TRUE(test::TakeLog(a).isEmpty());
    EXPECT_TRUE(test::TakeLog(c).contains("Setup"));
}

TEST_F(HostTest, NoCompatiblePlugInLeavesTheMenuAsDesigned) {
    plugIns.Add("low_byte", "B.so");
    plugIns.Add("NotAPlugIn", "plain.so");
    Load();
    const MainMenus& m = mdi->Menus();
    EXPECT_EQ(m.mnuAddIn.size(), 1);
    EXPECT_FALSE(m.mnuToolsSep->isVisible());
    // With the separator hidden, the About item is the first visible entry.
    EXPECT_EQ(ToolsCaptions(m).value(0), "&About PlugIns...");
}

TEST_F(HostTest, AboutPlugInsListsTheCompatibleOnes) {
    // The third case adds its files as W, B, P, U and expects P, U, W, so the text cannot simply
    // follow the order in which they were copied.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char* text;
    } cases[] = {
        {"none", {}, "No compatible Plug-ins detected"},
        {"only incompatible ones",
         {{"low_byte", "B.so"}, {"high_word", "D.so"}},
         "No compatible Plug-ins detected"},
        {"each compatible one a line, n/a without a version, the base name without About",
         {{"wide_bits", "W.so"}, {"low_byte", "B.so"}, {"patch_tool", "P.so"}, {"unnamed", "U.so"}},
         "The following compatible Plug-ins are installed:\r\n"
         "Patch tool for tests,  version 1.2\r\n"
         "U,  version n/a\r\n"
         "Upper bits set,  version n/a"},
        {"each file passed over with its reason",
         {{"patch_tool", "P.so"}, {"NotAPlugIn", "plain.so"}, {"OtherPlugIn", "other.so"}},
         "The following compatible Plug-ins are installed:\r\n"
         "Patch tool for tests,  version 1.2\r\n\r\n"
         "Passed over:\r\n"
         "other.so: a plug-in of another interface (org.example.SomethingElse/1), not "
         "org.rigwright.PlugInFactory/1\r\n"
         "plain.so: not a plug-in (no Qt plug-in data in it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PlugInFolder folder;
        for (const auto& [target, name] : c.files) folder.Add(target, name);
        // The host of the case before is already gone, thanks to the reset at the end of the loop.
        // Without that reset the new host would be built while the old one still lived, both on
        // the same main window, because the assignment destroys the old one last.
        plugInHost = std::make_unique<PlugInHost>(*mdi, *transport);
        plugInHost->LoadPlugIns(folder.Path());
        boxes.clear();
        mdi->Menus().mnuToolsAbout->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.toStdString(), c.text);
        EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
        EXPECT_EQ(boxes[0].helpTopic, 2000);
        // The host goes before the folder, which is deleted with its files at the end of this
        // pass.
        plugInHost.reset();
    }
}

TEST_F(HostTest, PlugInsOfTheSameMenuTextShowTheirFiles) {
    plugIns.Add("patch_tool", "a.so");
    plugIns.Add("patch_tool", "b.so");
    plugIns.Add("wide_bits", "c.so");
    Load();
    // The file name is added only where two captions are equal, so c.so keeps its plain caption.
    EXPECT_EQ(ToolsCaptions(mdi->Menus()).mid(0, 3),
              (QStringList{"Patch Tool (a.so)", "Patch Tool (b.so)", "Wide Bits"}));
    boxes.clear();
    mdi->Menus().mnuToolsAbout->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    // The About lines follow the same rule: the two equal lines get their file names, and the
    // third stays as it is.
    EXPECT_EQ(boxes[0].text.toStdString(), "The following compatible Plug-ins are installed:\r\n"
                                           "Patch tool for tests,  version 1.2  (a.so)\r\n"
                                           "Patch tool for tests,  version 1.2  (b.so)\r\n"
                                           "Upper bits set,  version n/a");
}

} // namespace
} // namespace rw
