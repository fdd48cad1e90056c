#pragma once
// What the main window's menus know of the window they act on: its kind, and the
// commands of a document window. The menus reach the active child through this
// interface and call a member only on a kind of window that has it.

#include <cstdint>

#include <QString>

namespace rw {

enum class FormKind {
    MainWindow,  // no document
    Librarian,   // SyxForm
    Web,         // WebForm
    Archive,     // ZipForm
    Text,        // TextForm
    Connections, // ConnectForm: changes only the Load item
};

// Any window that calls CheckFileMenus.
class IMenuForm {
  public:
    virtual ~IMenuForm() = default;
    virtual FormKind Kind() const = 0;
};

// A child window of the main window. The main window calls Activate when the window
// becomes the active child; the window then sets the menus with CheckFileMenus.
class IDocumentWindow : public IMenuForm {
  public:
    virtual void Activate() {}
    // Librarian, text and archive windows: save under the window's name, or, with
    // saveAs, under a name the user chooses (an archive always asks). False when
    // nothing was saved.
    virtual bool SaveFile(bool saveAs) {
        (void)saveAs;
        return false;
    }
    // The file on disk the window shows, which opening it again brings forward; empty
    // for a document that came in memory and was not saved.
    virtual QString DiskFile() const { return {}; }
    // Another window saved over the file this one shows: this one takes it for its own no
    // more, and holds what it shows as unsaved, as a document that came in memory.
    virtual void LetGoOfFile() {}
    // Sets the caption afresh, as the names of the other windows' files make it.
    virtual void UpdateCaption() {}
    // Librarian windows only.
    virtual void ConvertTo(int16_t model) { (void)model; }
    virtual void TransmitFile() {}
};

} // namespace rw
