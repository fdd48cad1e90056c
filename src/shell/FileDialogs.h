#pragma once
// The program's one open and save dialog, with its titles and filters and the hook
// that swaps the typed name's extension when the user picks another file type.

#include <cstdint>
#include <optional>

#include <QString>

class QFileDialog;
class QWidget;

namespace rw {

// What the hook swaps while a dialog is open.
enum FileDialogHookMode : int16_t {
    HookNone = 0,
    HookSysExSave = 1, // ".syx" and ".txt"
    HookOpen = 2,      // ".syx" and ".zip"
};

// Save-mode file types.
constexpr int16_t SaveSysExFile = 0;
constexpr int16_t SaveZipFile = 1;
constexpr int16_t SaveTextFileType = 2;

// The name the box shows after the user picked filter newIndex (from 1), or nothing
// when it stays as typed: names of 64 characters or more, and names without the
// extension the swap knows.
std::optional<QString> FileDialogHook(const QString& typed, int newIndex, int16_t mode);

// The dialog of a mode, set up with its title, filters, start folder, proposed name
// and hook, not yet run. fileType is read in save mode. It starts in the folder of
// fileName when that is an absolute path, else in folder, else in the folder the
// Options dialog names. A typed name without an ending gets the chosen type's.
QFileDialog* BuildFileDialog(QWidget* parent, const QString& fileName, int16_t fileType,
                             bool saveMode, const QString& folder = QString());

// Shows the dialog. On OK: fileName the chosen full path, chosenTitle its name without
// folder, fileType the index (from 1) of the filter selected, and the chosen folder
// becomes the current folder; True. On Cancel: False, and nothing changes.
bool ShowFileDialog(QString& fileName, QString& chosenTitle, int16_t& fileType, bool saveMode,
                    const QString& folder = QString());

} // namespace rw
