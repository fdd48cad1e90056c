#pragma once
// A scripted stand-in for the save's dialog and boxes: it answers as told and keeps
// what it was asked.

#include "setsave/SavePrompts.h"

#include <optional>
#include <string>
#include <vector>

namespace rw::test {

class ScriptedPrompts : public SavePrompts {
  public:
    struct Box {
        std::string text;
        PromptIcon icon;
        int helpTopic;
    };

    std::optional<ChosenFile> fileAnswer; // nothing: the user cancels the dialog
    bool yesAnswer = true;
    bool boxClosed = false; // the questions are closed without an answer
    ChangedFileAnswer changedAnswer = ChangedFileAnswer::Cancel;
    bool writeOverOpenFile = true;
    std::vector<InUseAnswer> inUseAnswers; // in turn; Cancel once they run out

    std::vector<std::string> proposed; // the names the dialog was opened with
    std::vector<std::string> filters;  // of the last dialog
    std::vector<Box> questions, boxes;
    std::vector<std::pair<std::string, bool>> changedQuestions; // path, gone
    std::vector<uint64_t> changedSizes;                         // grown to, or 0
    std::vector<std::string> openFileQuestions;                 // the paths asked about
    std::vector<std::string> changedLeadsTo;                    // or empty
    std::vector<std::string> inUseQuestions;                    // the errors they were asked with

    std::optional<ChosenFile> AskSaveFileName(const std::string& name,
                                              const std::vector<std::string>& f) override {
        proposed.push_back(name);
        filters = f;
        return fileAnswer;
    }
    PromptAnswer AskYesNo(const std::string& text, int helpTopic) override {
        questions.push_back({text, PromptIcon::Question, helpTopic});
        if (boxClosed) return PromptAnswer::Cancel;
        return yesAnswer ? PromptAnswer::Yes : PromptAnswer::No;
    }
    void Tell(const std::string& text, PromptIcon icon, int helpTopic) override {
        boxes.push_back({text, icon, helpTopic});
    }
    // Kept as the box it shows: the save's words, the exclamation icon, the failed save's
    // help page.
    void TellSaveFailed(const std::string& error) override {
        boxes.push_back({error, PromptIcon::Exclamation, HelpSaveFailed});
    }
    ChangedFileAnswer AskSaveChangedFile(const std::string& path, bool gone, uint64_t grownTo,
                                         const std::string& leadsTo) override {
        changedQuestions.emplace_back(path, gone);
        changedSizes.push_back(grownTo);
        changedLeadsTo.push_back(leadsTo);
        return changedAnswer;
    }
    bool MayWriteOverOpenFile(const std::string& path) override {
        openFileQuestions.push_back(path);
        return writeOverOpenFile;
    }
    InUseAnswer AskSaveFileInUse(const std::string& error) override {
        const std::size_t asked = inUseQuestions.size();
        inUseQuestions.push_back(error);
        return asked < inUseAnswers.size() ? inUseAnswers[asked] : InUseAnswer::Cancel;
    }
};

} // namespace rw::test
