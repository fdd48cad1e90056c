#pragma once
// The librarian window as the owner of the patch the editor works on, and the start-up
// step that makes the one hidden editor and lets every librarian window open it.

#include "editor/PatchOwner.h"

#include <QString>

#include <functional>

namespace rw {

class EditForm;
class MDI;
class SyxForm;

class SyxFormOwner : public PatchOwner {
  public:
    explicit SyxFormOwner(SyxForm& form) : form_(form) {}
    uint8_t Data(int i) const override;
    void Data(int i, uint8_t b) override;
    bool SaveStatus() const override;
    void SaveStatus(bool shown) override;
    void ReSendData() override;

  private:
    SyxForm& form_;
};

// Opens editor modally on form's selected patch; nothing when none is selected.
void EditSelectedPatch(EditForm& editor, SyxForm& form);

// Makes the editor window hidden over the main window, gives it the background picture
// beside the program and its shape, and lets the librarian windows open it; status shows
// each step. The editor lives as long as the main window.
EditForm& MakeEditForm(MDI& mdi, const std::function<void(const QString&)>& status);

} // namespace rw
