/*
 * Builds the whole menu bar in one pass and hands back pointers to its parts. Small helpers create
 * each menu or item and give it an object name, and items appear on screen in the order of the
 * calls, so moving a line moves the item. Qt's parents own everything made here: the returned
 * struct only borrows the pointers, which die with the bar. No command is attached at this stage;
 * MDI::ConnectCommands does that from the same struct. Items that have no use yet start out hidden
 * or disabled.
 */
#include "shell/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace rw {

namespace {

// The menu owns the new action. An empty shortcut is skipped, so such an item is reached by mouse
// or mnemonic only.
QAction* Item(QMenu* menu, const char* name, const QString& caption,
              const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

QMenu* Menu(QMenuBar& bar, const char* name, const QString& caption) {
    QMenu* menu = bar.addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// A submenu is two objects: the menu, and the action that stands for it in its parent. Both get
// the name, so it is found by a search for menus as well as by a walk through the parent's
// actions.
QMenu* Submenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

MainMenus BuildMainMenus(QMenuBar& bar) {
    MainMenus m;
    m.mnuFile = Menu(bar, "mnuFile", "&File");
    m.mnuNew = Submenu(m.mnuFile, "mnuNew", "&New");
    // The function key's digit is the model number that ConnectCommands passes to NewFile: F3
    // gives 3, F5 gives 5 and F6 gives 6.
    m.mnuNewGT3 = Item(m.mnuNew, "mnuNewGT3", "GT-&3 file", Qt::Key_F3);
    m.mnuNewGT5 = Item(m.mnuNew, "mnuNewGT5", "GT-&5 file", Qt::Key_F5);
    m.mnuNewGT6 = Item(m.mnuNew, "mnuNewGT6", "GT-&6 file", Qt::Key_F6);
    m.mnuFileOpen = Item(m.mnuFile, "mnuFileOpen", "&Open", Qt::CTRL | Qt::Key_O);
    m.mnuFileSave = Item(m.mnuFile, "mnuFileSave", "&Save", Qt::CTRL | Qt::Key_S);
    m.mnuFileSaveAs = Item(m.mnuFile, "mnuFileSaveAs", "Save &As...");
    m.mnuFileClose = Item(m.mnuFile, "mnuFileClose", "&Close");
    m.mnuFile->addSeparator()->setObjectName("mnuFileSeparator1");
    m.mnuBulkRx = Item(m.mnuFile, "mnuBulkRx", "&Load from GT-3/5/6", Qt::CTRL | Qt::Key_L);
    m.mnuSendToGT = Item(m.mnuFile, "mnuSendToGT", "Send to G&T-3", Qt::CTRL | Qt::Key_T);
    m.mnuFile->addSeparator()->setObjectName("mnuFileSeparator2");
    // Exit is Ctrl+X, not Alt+F4; a focused text box takes Ctrl+X for Cut.
    m.mnuFileExit = Item(m.mnuFile, "mnuFileExit", "E&xit", Qt::CTRL | Qt::Key_X);

    m.mnuWeb = Menu(bar, "mnuWeb", "We&b");
    m.mnuWebOpen = Item(m.mnuWeb, "mnuWebOpen", "&Open Page");
    m.mnuWebDisconnect = Item(m.mnuWeb, "mnuWebDisconnect", "&Disconnect");
    m.mnuWebDisconnect->setEnabled(false);
    m.mnuWebGT3 = Item(m.mnuWeb, "mnuWebGT3", "&Quillmoor on the web");

    m.mnuTools = Menu(bar, "mnuTools", "&Tools");
    QAction* plugInTemplate = Item(m.mnuTools, "mnuAddIn", "PlugIn0");
    plugInTemplate->setEnabled(false);
    plugInTemplate->setVisible(false);
    m.mnuAddIn.append(plugInTemplate);
    m.mnuToolsSep = m.mnuTools->addSeparator();
    m.mnuToolsSep->setObjectName("mnuToolsSep");
    // Hidden together with the template, so without plug-ins the Tools menu begins at About
    // PlugIns and not with a stray line.
    m.mnuToolsSep->setVisible(false);
    m.mnuToolsAbout = Item(m.mnuTools, "mnuToolsAbout", "&About PlugIns...");
    m.mnuTools->addSeparator()->setObjectName("mnuToolsSeparator");
    m.mnuConvert = Submenu(m.mnuTools, "mnuConvert", "Convert &Format");
    m.mnuConvertToGT3 = Item(m.mnuConvert, "mnuConvertToGT3", "...to GT-&3");
    m.mnuConvertToGT5 = Item(m.mnuConvert, "mnuConvertToGT5", "...to GT-&5");
    m.mnuConvertToGT6 = Item(m.mnuConvert, "mnuConvertToGT6", "...to GT-&6");
    m.mnuConnections = Item(m.mnuTools, "mnuConnections", "&Connections...");
    m.mnuOptions = Item(m.mnuTools, "mnuOptions", "&Options...");

    m.mnuWindow = Menu(bar, "mnuWindow", "&Window");
    m.mnuWindowCascade = Item(m.mnuWindow, "mnuWindowCascade", "&Cascade");
    m.mnuWindowTile = Item(m.mnuWindow, "mnuWindowTile", "&Tile");
    m.mnuWinSep = m.mnuWindow->addSeparator();
    m.mnuWinSep->setObjectName("mnuWinSep");
    m.mnuWinSep->setVisible(false);
    // All the entries share one object name, so they are told apart by their index in the array, 0
    // to 7, and not by name. Each starts with an empty caption and is hidden, and being checkable
    // it can carry a tick. The array's size sets how many are made.
    for (std::size_t n = 0; n < m.mnuWinList.size(); ++n) {
        QAction* entry = Item(m.mnuWindow, "mnuWinList", "");
        entry->setCheckable(true);
        entry->setVisible(false);
        m.mnuWinList[n] = entry;
    }
    m.mnuWinMore = Item(m.mnuWindow, "mnuWinMore", "More Windows...");
    m.mnuWinMore->setVisible(false);

    m.mnuHelp = Menu(bar, "mnuHelp", "&Help");
    m.mnuHelpContents = Item(m.mnuHelp, "mnuHelpContents", "&Contents");
    m.mnuWhatsThis = Item(m.mnuHelp, "mnuWhatsThis", "&What's this?");
    // Starts disabled because no document is open yet; MDI::WhatsThis also does nothing without a
    // child window.
    m.mnuWhatsThis->setEnabled(false);
    m.mnuHelp->addSeparator()->setObjectName("mnuHelpSeparator");
    m.mnuHelpABout = Item(m.mnuHelp, "mnuHelpABout", "&About");
    // Returned by value: a copy of the struct points at the same menus and does not duplicate
    // them.
    return m;
}

} // namespace rw
