/*
 * Fills the shell's hook table with lambdas that open the MIDI dialogs and pass transport reports
 * on to them. The opening hooks look up their transport, store and owner when they are called, not
 * when they are installed. Reports go to the remembered receive dialog or the registered send
 * dialog, and are dropped when there is none.
 */
#include "mididialogs/MidiDialogsInstall.h"

#include <QPointer>

#include "librarian/SyxForm.h"
#include "mididialogs/BulkDumpForm.h"
#include "mididialogs/BulkSendForm.h"
#include "mididialogs/ConnectForm.h"
#include "shell/MDI.h"
#include "shell/MidiDialogs.h"

namespace rw {

namespace {

// QPointer turns null when the dialog is destroyed, so the hooks below can test it before use.
QPointer<BulkDumpForm> TheDumpDialog;

struct Context {
    MidiTransport* midi;
    RegistryStore* store;
    QWidget* owner;
};

Context Resolve(const Context& given) {
    // The transport decides: once it is given, store and owner are taken as they stand, even when
    // null.
    if (given.midi) return given;
    MDI* mdi = MainWindow();
    if (!mdi) return {nullptr, nullptr, nullptr};
    return {&mdi->Midi(), &mdi->Store(), mdi};
}

} // namespace

BulkDumpForm* BulkDumpDialog() {
    return TheDumpDialog;
}

void InstallMidiDialogs(MidiTransport* midi, RegistryStore* store, QWidget* owner) {
    const Context given{midi, store, owner};
    MidiDialogHooks& hooks = MidiDialogs();
    hooks.BulkReceive = [given] {
        const Context c = Resolve(given);
        if (!c.midi) return;
        // An earlier receive dialog is told to close before the pointer moves on to the new one.
        if (TheDumpDialog) TheDumpDialog->CloseByProgram();
        TheDumpDialog = new BulkDumpForm(*c.midi, c.owner);
        TheDumpDialog->show();
        TheDumpDialog->repaint();
    };
    hooks.Connections = [given] {
        const Context c = Resolve(given);
        if (!c.midi || !c.store) return;
        // Lives on the stack because exec() returns only when the dialog is finished.
        ConnectForm dialog(*c.midi, *c.store, c.owner);
        dialog.exec();
    };
    hooks.BulkSend = [given](QWidget* window) {
        const Context c = Resolve(given);
        // Gives null for a window that isn't a SyxForm, and nothing is opened then.
        auto* set = qobject_cast<SyxForm*>(window);
        if (!c.midi || !set) return;
        auto* dialog = new BulkSendForm(*c.midi, c.owner);
        dialog->Owner(set);
        dialog->show();
    };
    hooks.BulkRxStatus = [](uint32_t bytes) {
        if (TheDumpDialog) TheDumpDialog->Status(QString::number(bytes));
    };
    hooks.CloseBulkDumpDialog = [] {
        if (TheDumpDialog) TheDumpDialog->CloseByProgram();
    };
    hooks.QueueEmpty = [] {
        if (BulkSendForm* sender = BulkSendForm::Registered()) sender->QueueEmpty();
    };
    hooks.MidiOutputLost = [](const QString& why) {
        if (BulkSendForm* sender = BulkSendForm::Registered()) sender->Lost(why);
    };
}

} // namespace rw
