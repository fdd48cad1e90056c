// The librarian window's saving and closing: the set written to its file with the
// prompts the save needs, and the questions asked before a window with unsaved or
// file-less patches goes away.

#include <QCloseEvent>
#include <QLocale>

#include "librarian/DialogSavePrompts.h"
#include "librarian/InfoDateText.h"
#include "librarian/SyxForm.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "patchdata/PatchText.h"
#include "platform/MessageBox.h"
#include "setsave/SaveMessages.h"
#include "shell/MDI.h"
#include "shell/OpenWindows.h"
#include "shell/PathHelpers.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WindowCaptions.h"

namespace rw {

bool SyxForm::SaveFile(bool saveAs) {
    // A file that holds only some of the patches is no saved set, to whoever asked.
    return SaveSet(saveAs) == SaveResult::Whole;
}

SaveResult SyxForm::SaveSet(bool saveAs) {
    if (set_.Count() == 0) return SaveResult::Nothing;
    DialogSavePrompts prompts(this);
    const ValueTextContext context{QLocale().decimalPoint().toStdString(), ValueSign, nullptr};
    const SaveEnvironment env{prompts, midi_ ? midi_->Settings().DeviceID : uint8_t(0x10),
                              InfoDateNow(), Settings.UserName,
                              PatchTextWriterFor(InfoDateText, context)};
    const SaveResult saved = set_.SaveFile(saveAs, env);
    if (saved == SaveResult::Nothing) {
        CloseCancelled = true;
        return saved;
    }
    LeaveFileTo(FileName(), this);
    if (MDI* mdi = MainWindow())
        mdi->ShowSaveStatus(this,
                            QString::fromStdString(SavedText(FileTitle(FileName()).toStdString(),
                                                             set_.SavedCount(), set_.Count())));
    UpdateCaptions();
    ShowSaveFlag();
    update();
    return saved;
}

void SyxForm::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        CloseCancelled = true;
        event->ignore();
        return;
    }
    event->accept();
    SyxForms.Remove(myKey_);
    if (MDI* mdi = MainWindow()) mdi->CheckFileMenus(mdi, 0);
}

bool SyxForm::MayClose() {
    if (set_.SaveStatus()) {
        const MsgAnswer answer =
            ShowMessage({"Save " + Caption(), MsgIcon::Question, MsgButtons::YesNoCancel, 2001});
        // The close follows its own save, whatever an earlier one did.
        if (answer == MsgAnswer::Cancel ||
            (answer == MsgAnswer::Yes && SaveSet(true) == SaveResult::Nothing))
            return false;
    }
    // Patches the window shows and its file lacks go with it only when the user says so,
    // also where a plug-in has hidden the unsaved marker.
    const int lost = set_.NotInFile();
    if (lost == 0) return true;
    const std::string title = FileTitle(FileName()).toStdString();
    return ShowMessage(
               {QString::fromStdString(CloseLosesText(title, set_.Count() - lost, set_.Count())),
                MsgIcon::Question, MsgButtons::YesNoDefaultNo, 2001}) == MsgAnswer::Yes;
}

} // namespace rw
