#pragma once
// What the save of a set asks and tells, on the program's own dialogs: the save dialog
// for the filters asked for, and the message boxes.

#include "setsave/SavePrompts.h"

class QWidget;

namespace rw {

class DialogSavePrompts : public SavePrompts {
  public:
    // saving: the window whose save asks, which the files other windows hold leave out.
    explicit DialogSavePrompts(const QWidget* saving = nullptr) : saving_(saving) {}
    // The SysEx save dialog when the filters are the SysEx and text ones, the archive
    // dialog for the zip filter alone, else the text dialog.
    std::optional<ChosenFile> AskSaveFileName(const std::string& proposed,
                                              const std::vector<std::string>& filters) override;
    PromptAnswer AskYesNo(const std::string& text, int helpTopic) override;
    void Tell(const std::string& text, PromptIcon icon, int helpTopic) override;
    void TellSaveFailed(const std::string& error) override;
    ChangedFileAnswer AskSaveChangedFile(const std::string& path, bool gone, uint64_t grownTo,
                                         const std::string& leadsTo) override;
    bool MayWriteOverOpenFile(const std::string& path) override;
    InUseAnswer AskSaveFileInUse(const std::string& error) override;

  private:
    const QWidget* saving_;
};

} // namespace rw
