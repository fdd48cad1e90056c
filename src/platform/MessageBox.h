#pragma once
// Every box the user sees goes through here: the title "Rigwright", an icon by
// severity, the buttons asked for and, with a help topic, a Help button that shows the
// topic's page and then returns to the box. Tests put a scripted handler in place of
// the real boxes.

#include <functional>

#include <QString>

class QMessageBox;
class QWidget;

namespace rw {

enum class MsgIcon { None, Information, Question, Exclamation, Critical };
// SaveAnywaySaveAsCancel: Yes, No and Cancel, shown as "Save Anyway", "Save As..." and
// "Cancel", Cancel the default. RestoreOpenBackupOpenAsItIs: Yes, No, Ok and Cancel,
// shown as "Restore", "Open Backup", "Open As It Is" and "Cancel", Cancel the default.
// OpenBackupOpenAsItIs: the same without Restore (No, Ok and Cancel).
// YesNoDefaultNo: Yes and No, No the default, for a question whose Yes loses something.
// TryAgainSaveAsCancel and TryAgainOpenBackupCancel: Yes, No and Cancel, shown as "Try
// Again", "Save As..." or "Open Backup", and "Cancel", Try Again the default.
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoDefaultNo,
    YesNoCancel,
    RetryCancel,
    SaveAnywaySaveAsCancel,
    RestoreOpenBackupOpenAsItIs,
    OpenBackupOpenAsItIs,
    TryAgainSaveAsCancel,
    TryAgainOpenBackupCancel
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct Message {
    QString text; // lines joined by CR LF, as the program's texts give them
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    int helpTopic = 0; // 0: no Help button
};

using MessageHandler = std::function<MsgAnswer(const Message&)>;

// Shows the box (or hands it to the installed handler) and returns the button chosen.
// Escape and the box's close button answer Cancel, also where the box shows none (a
// Yes and No question), and OK on a box whose only button it is.
MsgAnswer ShowMessage(const Message& message);

// Puts a handler in place of the real boxes; an empty one brings them back. Returns the
// handler it replaced.
MessageHandler SetMessageHandler(MessageHandler handler);

// The box as it would be shown, owned by parent, not yet run. No box is taller or wider
// than its screen: a text too long for it is shortened, saying how much was left out.
QMessageBox* BuildMessageBox(const Message& message, QWidget* parent);

} // namespace rw
