/*
 * Puts the caller's reason under a fixed first line, with only an OK button.
 */
#include "shell/SaveFailedBox.h"

#include "platform/MessageBox.h"
#include "setsave/SavePrompts.h"

namespace rw {

void ShowSaveFailed(const QString& why) {
    ShowMessage(
        {"File save error\r\n" + why, MsgIcon::Exclamation, MsgButtons::Ok, HelpSaveFailed});
}

} // namespace rw
