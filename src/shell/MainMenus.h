#pragma once
// The main window's menu bar: File, Web, Tools, Window and Help, with the captions,
// mnemonics and shortcut keys of every item. The items keep the program's names.

#include <array>

#include <QList>

class QAction;
class QMenu;
class QMenuBar;

namespace rw {

struct MainMenus {
    QMenu* mnuFile = nullptr;
    QMenu* mnuNew = nullptr;
    QAction* mnuNewGT3 = nullptr;
    QAction* mnuNewGT5 = nullptr;
    QAction* mnuNewGT6 = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuBulkRx = nullptr;
    QAction* mnuSendToGT = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuWeb = nullptr;
    QAction* mnuWebOpen = nullptr;
    QAction* mnuWebDisconnect = nullptr;
    QAction* mnuWebGT3 = nullptr;

    QMenu* mnuTools = nullptr;
    // Index 0 is the hidden template; the plug-in host appends one item per plug-in,
    // inserted before mnuToolsSep.
    QList<QAction*> mnuAddIn;
    QAction* mnuToolsSep = nullptr;
    QAction* mnuToolsAbout = nullptr;
    QMenu* mnuConvert = nullptr;
    QAction* mnuConvertToGT3 = nullptr;
    QAction* mnuConvertToGT5 = nullptr;
    QAction* mnuConvertToGT6 = nullptr;
    QAction* mnuConnections = nullptr;
    QAction* mnuOptions = nullptr;

    QMenu* mnuWindow = nullptr;
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowTile = nullptr;
    // The window list: its separator, eight entries and More Windows, all hidden until
    // the list shows them.
    QAction* mnuWinSep = nullptr;
    std::array<QAction*, 8> mnuWinList{};
    QAction* mnuWinMore = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuWhatsThis = nullptr;
    QAction* mnuHelpABout = nullptr;
};

// Fills bar with the menus in their state at design; the shortcuts work while any
// child of the bar's window has the focus.
MainMenus BuildMainMenus(QMenuBar& bar);

} // namespace rw
