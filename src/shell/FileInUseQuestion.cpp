/*
 * Words the question for a blocked save and turns the box's general button answers into the save's
 * own choices.
 */
#include "shell/FileInUseQuestion.h"

#include "platform/MessageBox.h"

namespace rw {

QString FileInUseText(const QString& error) {
    return error + "\r\nTry Again saves it once that program has let go of the file. Save "
                   "As... saves it under another name. Cancel saves nothing.";
}

InUseAnswer FileInUseQuestion(const QString& error) {
    switch (ShowMessage(
        {FileInUseText(error), MsgIcon::Exclamation, MsgButtons::TryAgainSaveAsCancel, 0})) {
    case MsgAnswer::Yes:
        return InUseAnswer::TryAgain;
    case MsgAnswer::No:
        return InUseAnswer::SaveAs;
    // Any answer but the first two counts as Cancel, so nothing is saved.
    default:
        return InUseAnswer::Cancel;
    }
}

} // namespace rw
