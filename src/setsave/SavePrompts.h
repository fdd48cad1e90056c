#pragma once
// What the save of a set asks and tells the user: the save dialog, a yes/no question,
// a message box, and the questions before a save over a file changed on disk, held by
// another window or used by another program. The program's dialogs implement it; tests
// script it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setsave/ChangedOnDisk.h"
#include "setsave/WriteAsking.h"

namespace rw {

enum class PromptIcon { Information, Exclamation, Question, Critical };

// Help topics of the save's boxes; 0 shows no Help button.
constexpr int NoHelpTopic = 0;
constexpr int HelpNoPatchData = 2009;
constexpr int HelpSeveralPatches = 2010;
constexpr int HelpSaveFailed = 2011;

// A question's answers: Yes, No, or Cancel when the box was closed without one (Escape,
// its close button), which leaves everything as it was.
enum class PromptAnswer { Yes, No, Cancel };

struct ChosenFile {
    std::string path;
    int filterIndex = 1; // the filter selected when the dialog closed, counted from 1
};

class SavePrompts {
  public:
    virtual ~SavePrompts() = default;
    // The save dialog proposing `proposed`, with the filters in this order; nothing
    // when the user cancels.
    virtual std::optional<ChosenFile> AskSaveFileName(const std::string& proposed,
                                                      const std::vector<std::string>& filters) = 0;
    // A question with the question icon, Yes and No buttons and a Help button.
    virtual PromptAnswer AskYesNo(const std::string& text, int helpTopic) = 0;
    // A message box with an OK button.
    virtual void Tell(const std::string& text, PromptIcon icon, int helpTopic) = 0;
    // The box of a save that failed, with the save's own words for why (error): every
    // window's failed save reads the same.
    virtual void TellSaveFailed(const std::string& error) = 0;
    // The question before a save over the file at path, which changed on disk (or is
    // gone) since it was read or saved, naming its size where it grew to grownTo and the
    // file it now leads to through a link, where leadsTo is not empty: write it anyway,
    // choose another name, or save nothing.
    virtual ChangedFileAnswer AskSaveChangedFile(const std::string& path, bool gone,
                                                 uint64_t grownTo, const std::string& leadsTo) = 0;
    // Before a save over path: where another window of the program holds that file, it
    // says so and asks; true when the save may go on.
    virtual bool MayWriteOverOpenFile(const std::string& path) = 0;
    // The question when another program uses the file (error says so): try again, choose
    // another name, or save nothing.
    virtual InUseAnswer AskSaveFileInUse(const std::string& error) = 0;
};

} // namespace rw
