/*
 * Puts the questions and notices of a save on the program's own file dialog and message boxes.
 * Text passes through BoxText and an icon through IconOf before a box opens. The caller gets back
 * plain values: an optional file name with its type, or a bool.
 */
#include "librarian/DialogPrompts.h"

#include "platform/MessageBox.h"
#include "shell/FileDialogs.h"

namespace rw {

namespace {

QString BoxText(const std::string& text) {
    // Expects bare \n line ends: "a\nb" becomes "a\r\nb".
    return QString::fromStdString(text).replace("\n", "\r\n");
}

MsgIcon IconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return MsgIcon::Information;
    case PromptIcon::Exclamation:
        return MsgIcon::Exclamation;
    case PromptIcon::Question:
        return MsgIcon::Question;
    case PromptIcon::Critical:
        return MsgIcon::Critical;
    }
    return MsgIcon::None;
}

} // namespace

// The dialog's filters are the program's own for a .syx save, in the writer's order.
std::optional<ChosenFile> DialogPrompts::AskSaveFileName(const std::string& proposed,
                                                         const std::vector<std::string>&) {
    QString name = QString::fromStdString(proposed);
    QString title;
    int16_t type = SaveSysExFile;
    if (!ShowFileDialog(name, title, type, true)) return std::nullopt;
    // Built from name and type as they stand after the dialog, not from the proposal.
    return ChosenFile{name.toStdString(), type};
}

bool DialogPrompts::AskYesNo(const std::string& text, int helpTopic) {
    // Any answer other than Yes comes back as false.
    return ShowMessage({BoxText(text), MsgIcon::Question, MsgButtons::YesNo, helpTopic}) ==
           MsgAnswer::Yes;
}

void DialogPrompts::Tell(const std::string& text, PromptIcon icon, int helpTopic) {
    ShowMessage({BoxText(text), IconOf(icon), MsgButtons::Ok, helpTopic});
}

} // namespace rw
