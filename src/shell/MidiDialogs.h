#pragma once
// The MIDI dialogs as the main window's commands and the transport reach them: the bulk
// receive, connections and bulk send dialogs register here when they exist in the
// program; a command without its dialog does nothing.

#include <cstdint>
#include <functional>

#include <QString>

class QWidget;

namespace rw {

struct MidiDialogHooks {
    // File > Load, once the input is open for the receive: shows the bulk receive dialog.
    std::function<void()> BulkReceive;
    // Tools > Connections: shows the connections dialog modally.
    std::function<void()> Connections;
    // A librarian window's TransmitFile: shows a bulk send dialog for that window.
    std::function<void(QWidget* owner)> BulkSend;

    // What the transport tells the open dialogs.
    std::function<void(uint32_t bytes)> BulkRxStatus;
    std::function<void()> CloseBulkDumpDialog;
    std::function<void()> QueueEmpty;
    // The output went away, or takes nothing: a bulk send under way stops, saying why and
    // how many patches reached the unit.
    std::function<void(const QString& why)> MidiOutputLost;
};

MidiDialogHooks& MidiDialogs();

} // namespace rw
