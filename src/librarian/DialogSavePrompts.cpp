/*
 * Asks and tells for the save of a set. Plain questions and notices are built here as message
 * boxes, while a changed file, a file in use and a failed write are passed on to BoxWriteAsks. The
 * one piece of state, saving_, is used just for the check on files that are open in windows.
 */
#include "librarian/DialogSavePrompts.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/NameBytes.h"
#include "shell/AskingWrite.h"
#include "shell/FileDialogs.h"
#include "shell/OpenWindows.h"

namespace rw {

namespace {

int16_t SaveTypeFor(const std::vector<std::string>& filters) {
    const auto has = [&](const char* pattern) {
        return std::any_of(filters.begin(), filters.end(), [&](const std::string& f) {
            return f.find(pattern) != std::string::npos;
        });
    };
    // The order decides when several patterns are present: a list with both *.syx and *.txt gives
    // the SysEx type. An empty list matches neither test and falls through to the text type.
    if (has("*.syx")) return SaveSysExFile;
    if (has("*.zip")) return SaveZipFile;
    return SaveTextFileType;
}

MsgIcon IconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return MsgIcon::Information;
    case PromptIcon::Question:
        return MsgIcon::Question;
    case PromptIcon::Critical:
        return MsgIcon::Critical;
    // PromptIcon::Exclamation and any value without a case of its own end here.
    default:
        return MsgIcon::Exclamation;
    }
}

} // namespace

std::optional<ChosenFile>
DialogSavePrompts::AskSaveFileName(const std::string& proposed,
                                   const std::vector<std::string>& filters) {
    QString name = QString::fromStdString(proposed);
    QString title;
    int16_t type = SaveTypeFor(filters);
    if (!ShowFileDialog(name, title, type, true)) return std::nullopt;
    return ChosenFile{name.toStdString(), type};
}

PromptAnswer DialogSavePrompts::AskYesNo(const std::string& text, int helpTopic) {
    switch (ShowMessage(
        {QString::fromStdString(text), MsgIcon::Question, MsgButtons::YesNo, helpTopic})) {
    case MsgAnswer::Yes:
        return PromptAnswer::Yes;
    case MsgAnswer::No:
        return PromptAnswer::No;
    // Neither Yes nor No is reported as Cancel, so the save can tell a refusal from a question
    // left unanswered.
    default:
        return PromptAnswer::Cancel;
    }
}

ChangedFileAnswer DialogSavePrompts::AskSaveChangedFile(const std::string& path, bool gone,
                                                        uint64_t grownTo,
                                                        const std::string& leadsTo) {
    return BoxWriteAsks().changed(path, gone, grownTo, leadsTo);
}

bool DialogSavePrompts::MayWriteOverOpenFile(const std::string& path) {
    // The path arrives as bytes and is turned into a name first. saving_ may be null, its default,
    // when no window is behind the save.
    return MayWriteOverShownFile(NameFromBytes(path), saving_);
}

InUseAnswer DialogSavePrompts::AskSaveFileInUse(const std::string& error) {
    return BoxWriteAsks().inUse(error);
}

void DialogSavePrompts::Tell(const std::string& text, PromptIcon icon, int helpTopic) {
    ShowMessage({QString::fromStdString(text), IconOf(icon), MsgButtons::Ok, helpTopic});
}

void DialogSavePrompts::TellSaveFailed(const std::string& error) {
    BoxWriteAsks().failed(error);
}

} // namespace rw
