/*
 * Connects the editor to the librarian windows. MakeEditForm builds the editor and registers an
 * opener; when that opener is called with a window, EditSelectedPatch wraps the window in a
 * SyxFormOwner, through which the editor's reads and writes reach the patch, and runs the editor
 * modally.
 */
#include "editor/SyxFormOwner.h"

#include "editor/EditForm.h"
#include "librarian/EditorHook.h"
#include "librarian/SyxForm.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"

#include <QPixmap>

namespace rw {

uint8_t SyxFormOwner::Data(int i) const {
    return form_.Data(i, -1);
}
void SyxFormOwner::Data(int i, uint8_t b) {
    form_.Data(i, -1, b);
}
bool SyxFormOwner::SaveStatus() const {
    return form_.SaveStatus();
}
void SyxFormOwner::SaveStatus(bool shown) {
    form_.SaveStatus(shown);
}
void SyxFormOwner::ReSendData() {
    form_.ReSendData();
}

void EditSelectedPatch(EditForm& editor, SyxForm& form) {
    const cPatch* patch = form.Set().Current();
    if (!patch) return;
    // The owner is local to this call and lasts just as long as exec blocks, so the editor must
    // not use it after closing.
    SyxFormOwner owner(form);
    editor.SetSource(owner, *patch);
    editor.setWindowTitle("Editing " + form.Caption());
    editor.exec();
}

EditForm& MakeEditForm(MDI& mdi, const std::function<void(const QString&)>& status) {
    status("Initialising editor...");
    auto* editor = new EditForm(&mdi.Midi(), &mdi);
    status("Initialising editor graphics...");
    if (FileExists("backimage.jpg", "", FileAttrNormal))
        editor->SetBackImage(QPixmap(FullPath("backimage.jpg")));
    status("Initialising editor...");
    editor->ApplyShape();
    // Visibility is tested at each call, so a hidden editor yields null and takes no pedal input.
    mdi.SetEditorPedals(
        [editor]() -> IPedalTarget* { return editor->isVisible() ? editor : nullptr; });
    // Both callbacks hold the bare editor pointer, which is valid only while the parent window
    // that owns the editor exists.
    SetPatchEditorOpener([editor](SyxForm& form) { EditSelectedPatch(*editor, form); });
    return *editor;
}

} // namespace rw
