#pragma once
// What a save asks and tells, in the program's own save dialog and message boxes.

#include "patchdata/SavePrompts.h"

namespace rw {

class DialogPrompts : public SavePrompts {
  public:
    std::optional<ChosenFile> AskSaveFileName(const std::string& proposed,
                                              const std::vector<std::string>& filters) override;
    bool AskYesNo(const std::string& text, int helpTopic) override;
    void Tell(const std::string& text, PromptIcon icon, int helpTopic) override;
};

} // namespace rw
