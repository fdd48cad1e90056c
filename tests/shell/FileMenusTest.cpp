/*
 * Checks which menu items CheckFileMenus enables, disables or leaves alone for each kind of active
 * window, model and MIDI input. The expectations stand in one table, and the main test runs each
 * row against every column of items from a disabled and from an enabled start. The fixture builds
 * a new MDI over a temporary store for each test, so the model remembered for the Send to text
 * starts afresh. The other tests cover a window without a kind, that text, and the state after
 * loading.
 */
#include <optional>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestPrint.h"
#include "midi/MidiTransport.h"
#include "platform/RegistryStore.h"
#include "platform/SingleInstance.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

// A window reduced to its kind. It needs both bases: CheckFileMenus takes a QObject, and the kind
// is answered through IMenuForm. The model is passed separately.
class Form : public QObject, public IMenuForm {
  public:
    explicit Form(FormKind kind) : kind_(kind) {}
    FormKind Kind() const override { return kind_; }

  private:
    FormKind kind_;
};

using State = std::optional<bool>; // empty: left as it was
// Off is a filled optional that holds false, not an empty one, so value_or(before) gives false for
// Off and the earlier state for Same.
constexpr State On = true, Off = false, Same = std::nullopt;

struct Case {
    const char* name;
    std::optional<FormKind> kind; // empty: the main window itself
    int16_t model;
    int16_t inputPort;
    // Load, Save and Save As, Close and What's this, Convert Format, ...to GT-3, GT-5,
    // GT-6, Send to, every plug-in item.
    State load, save, close, convert, to3, to5, to6, sendTo, addIn;
};

// Load depends on the input port alone, and port 0 counts as chosen. A set of model 3, 5 or 6 can
// be converted to the other two but not to its own model; with model 0 or 4 Convert Format goes
// off and its three targets are left untouched. Plug-in items are on for librarian windows only.
// Connections changes nothing but Load, even when model 6 is passed.
const Case Cases[] = {
    {"main window", {}, 0, NoMidiPort, Off, Off, Off, Off, Same, Same, Same, Off, Off},
    {"main window, input chosen", {}, 0, 2, On, Off, Off, Off, Same, Same, Same, Off, Off},
    {"GT-3 set", FormKind::Librarian, 3, 0, On, On, On, On, Off, On, On, On, On},
    {"GT-5 set", FormKind::Librarian, 5, 0, On, On, On, On, On, Off, On, On, On},
    {"GT-6 set", FormKind::Librarian, 6, NoMidiPort, Off, On, On, On, On, On, Off, On, On},
    {"empty set", FormKind::Librarian, 0, 0, On, On, On, Off, Same, Same, Same, Off, On},
    {"set of another model", FormKind::Librarian, 4, 0, On, On, On, Off, Same, Same, Same, Off, On},
    {"web window", FormKind::Web, 0, 0, On, Off, On, Off, Same, Same, Same, Off, Off},
    {"archive window", FormKind::Archive, 0, 0, On, On, On, Off, Same, Same, Same, Off, Off},
    {"text window", FormKind::Text, 0, 0, On, On, On, Off, Same, Same, Same, Off, Off},
    {"Connections, input chosen", FormKind::Connections, 0, 1, On, Same, Same, Same, Same, Same,
     Same, Same, Same},
    {"Connections, no input", FormKind::Connections, 6, NoMidiPort, Off, Same, Same, Same, Same,
     Same, Same, Same, Same},
};

class FileMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        // A plug-in item beside the hidden template: the loop covers every item.
        mdi->Menus().mnuAddIn.append(new QAction("PlugIn1", mdi.get()));
        // This is a copy, so it is taken after the append; otherwise the lists used by the tests
        // would lack the plug-in item.
        menus = mdi->Menus();
    }
    void Check(const QObject* form, int16_t model) { mdi->CheckFileMenus(form, model); }
    // Turns a column of the table into the actions it describes. Convert Format is a submenu, so
    // its state is read from the action that stands for it in the parent menu.
    QList<QAction*> Items(State Case::*column) const {
        if (column == &Case::load) return {menus.mnuBulkRx};
        if (column == &Case::save) return {menus.mnuFileSave, menus.mnuFileSaveAs};
        if (column == &Case::close) return {menus.mnuFileClose, menus.mnuWhatsThis};
        if (column == &Case::convert) return {menus.mnuConvert->menuAction()};
        if (column == &Case::to3) return {menus.mnuConvertToGT3};
        if (column == &Case::to5) return {menus.mnuConvertToGT5};
        if (column == &Case::to6) return {menus.mnuConvertToGT6};
        if (column == &Case::sendTo) return {menus.mnuSendToGT};
        // A hidden action reads as disabled whatever it was set to: the template at
        // index 0 can't show its state.
        return menus.mnuAddIn.mid(1);
    }

    QTemporaryDir dir;
    // Declared before mdi, which is built on this store, so that mdi is destroyed first.
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    MainMenus menus;
};

TEST_F(FileMenusTest, EveryWindowKindModelAndCallerSetsItsRow) {
    const std::pair<const char*, State Case::*> columns[] = {
        {"Load", &Case::load},       {"Save", &Case::save},      {"Close", &Case::close},
        {"Convert", &Case::convert}, {"to GT-3", &Case::to3},    {"to GT-5", &Case::to5},
        {"to GT-6", &Case::to6},     {"Send to", &Case::sendTo}, {"plug-ins", &Case::addIn},
    };
    for (const Case& c : Cases) {
        // Run from both earlier states, so that "same" shows as kept either way.
        for (const bool before : {false, true}) {
            // Every item is put back to the same state before each check, so nothing carries over
            // from the previous row.
            for (const auto& [label, column] : columns)
                for (QAction* item : Items(column)) item->setEnabled(before);
            mdi->Midi().Settings().MidiInPortID = c.inputPort;
            Form form(c.kind.value_or(FormKind::MainWindow));
            // A row without a kind passes the main window itself, and form goes unused. The cast
            // gives both branches a common pointer type.
            Check(c.kind ? static_cast<const QObject*>(&form) : mdi.get(), c.model);
            for (const auto& [label, column] : columns) {
                // For "GT-3 set" the GT-3 target must be off in both passes; for "main window" it
                // is Same, so it must read false in the first pass and true in the second.
                const State expected = c.*column;
                for (QAction* item : Items(column))
                    EXPECT_EQ(item->isEnabled(), expected.value_or(before))
                        << c.name << ": " << label << " (" << item->objectName().toStdString()
                        << "), before " << before;
            }
        }
    }
}

TEST_F(FileMenusTest, AWindowWithoutAKindCountsAsNoDocument) {
    QObject plain;
    // Enabled first, so that the disabled state below can only come from the check. Model 5 is
    // passed on purpose: without a kind it must not count as a set.
    for (QAction* item : menus.mnuAddIn) item->setEnabled(true);
    menus.mnuFileSave->setEnabled(true);
    Check(&plain, 5);
    EXPECT_FALSE(menus.mnuFileSave->isEnabled());
    EXPECT_FALSE(menus.mnuAddIn.last()->isEnabled());
}

TEST_F(FileMenusTest, SendToNamesTheLastModelShown) {
    EXPECT_EQ(menus.mnuSendToGT->text(), "Send to G&T-3");
    // After the GT-5 set, each later step passes model 0, and the text must go on naming GT-5.
    const std::pair<FormKind, int16_t> steps[] = {{FormKind::Librarian, 5},
                                                  {FormKind::Text, 0},
                                                  {FormKind::Librarian, 0},
                                                  {FormKind::MainWindow, 0},
                                                  {FormKind::Connections, 0}};
    for (const auto& [kind, model] : steps) {
        Form form(kind);
        Check(&form, model);
        EXPECT_EQ(menus.mnuSendToGT->text(), "Send to G&T-5");
    }
    Form six(FormKind::Librarian);
    Check(&six, 6);
    EXPECT_EQ(menus.mnuSendToGT->text(), "Send to G&T-6");
    // Changing the text must not lose the shortcut.
    EXPECT_EQ(menus.mnuSendToGT->shortcut(), QKeySequence("Ctrl+T"));
}

TEST_F(FileMenusTest, TheMainWindowLoadsWithNoDocument) {
    // With no input port Load is expected off too, so it can join the list of disabled items
    // below.
    mdi->Midi().Settings().MidiInPortID = NoMidiPort;
    mdi->Load({}, nullptr);
    for (QAction* item :
         {menus.mnuFileSave, menus.mnuFileSaveAs, menus.mnuFileClose, menus.mnuWhatsThis,
          menus.mnuConvert->menuAction(), menus.mnuSendToGT, menus.mnuBulkRx})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(menus.mnuFileOpen->isEnabled());
    EXPECT_FALSE(menus.mnuAddIn.first()->isVisible());
    EXPECT_EQ(MainWindow(), mdi.get());
}

} // namespace
