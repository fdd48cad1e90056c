/*
 * Maps a window's kind and format to one row of enabled flags, then writes that row to the menu
 * actions. FormKindOf gives the kind, RowFor looks up the row and ApplyFileMenus applies it. No
 * state is kept here besides the actions themselves, so an item the row leaves empty still shows
 * what an earlier call set.
 */
#include "shell/FileMenus.h"

#include <array>
#include <optional>

#include <QAction>
#include <QMenu>

#include "patchdata/Models.h"
#include "shell/DocumentWindow.h"
#include "shell/MainMenus.h"

namespace rw {

namespace {

// One row of the menu table; an empty entry leaves the item as it was.
struct FileMenuRow {
    bool save;
    bool close;
    bool convert;
    std::array<std::optional<bool>, 3> convertTo; // GT-3, GT-5, GT-6
    bool sendTo;
    bool addIn;
};

FileMenuRow RowFor(FormKind kind, int16_t syxFmt) {
    switch (kind) {
    case FormKind::Librarian:
        switch (syxFmt) {
        case FormatGT3:
            // A set's own model is the one target switched off: a GT-3 set can become a GT-5 or
            // GT-6 set.
            return {true, true, true, {false, true, true}, true, true};
        case FormatGT5:
            return {true, true, true, {true, false, true}, true, true};
        case FormatGT6:
            return {true, true, true, {true, true, false}, true, true};
        default:
            // The Convert menu itself is off here, which is why its three entries may stay as they
            // were.
            return {true, true, false, {}, false, true};
        }
    case FormKind::Web:
        return {false, true, false, {}, false, false};
    case FormKind::Archive:
    case FormKind::Text:
        return {true, true, false, {}, false, false};
    default:
        return {false, false, false, {}, false, false};
    }
}

// The ampersand makes T the mnemonic, so the item reads "Send to GT-3".
const char* SendToCaption(int16_t model) {
    switch (model) {
    case FormatGT3:
        return "Send to G&T-3";
    case FormatGT5:
        return "Send to G&T-5";
    case FormatGT6:
        return "Send to G&T-6";
    default:
        return nullptr;
    }
}

} // namespace

FormKind FormKindOf(const QObject* form) {
    // A null form fails the cast as well and counts as the main window.
    const auto* known = dynamic_cast<const IMenuForm*>(form);
    return known ? known->Kind() : FormKind::MainWindow;
}

void ApplyFileMenus(MainMenus& menus, FormKind kind, int16_t syxFmt, bool inputPortChosen) {
    // Comes before the return, so a Connections call still updates this item.
    menus.mnuBulkRx->setEnabled(inputPortChosen);
    if (kind == FormKind::Connections) return;

    const FileMenuRow row = RowFor(kind, syxFmt);
    menus.mnuFileSave->setEnabled(row.save);
    menus.mnuFileSaveAs->setEnabled(row.save);
    menus.mnuFileClose->setEnabled(row.close);
    menus.mnuWhatsThis->setEnabled(row.close);
    menus.mnuConvert->menuAction()->setEnabled(row.convert);
    const std::array<QAction*, 3> convertTo{menus.mnuConvertToGT3, menus.mnuConvertToGT5,
                                            menus.mnuConvertToGT6};
    for (std::size_t i = 0; i < convertTo.size(); ++i)
        if (row.convertTo[i]) convertTo[i]->setEnabled(*row.convertTo[i]);
    menus.mnuSendToGT->setEnabled(row.sendTo);
    // The hidden template at index 0 follows too; nothing is shown or hidden here.
    for (QAction* item : menus.mnuAddIn) item->setEnabled(row.addIn);

    // For other kinds, or a format without a caption, the item keeps the model it named last.
    if (kind == FormKind::Librarian)
        if (const char* caption = SendToCaption(syxFmt)) menus.mnuSendToGT->setText(caption);
}

} // namespace rw
