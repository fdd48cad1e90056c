// The main window as the MIDI transport's host: status texts and port troubles shown in
// the status bar's sign and told to the user once the transport has finished, the bulk
// dump dialogs kept informed, and a received dump opened as a new window.

#include <QStatusBar>
#include <QTimer>

#include "platform/MessageBox.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/MidiDialogs.h"
#include "shell/MidiPortSign.h"
#include "shell/OpenDocument.h"
#include "shell/PlugInHooks.h"

namespace rw {

namespace {

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

// Repaints at once instead of waiting for the event loop, so the text shows even while the caller
// keeps the window's thread busy.
void MDI::StatusPanel(int panel, std::string_view text) {
    SetPanelText(panel, Text(text));
    statusBar()->repaint();
}

// A first opening and a return after a loss look the same to the sign: either way the port in that
// direction is there.
void MDI::MidiPortOpened(bool output) {
    portSign_->Found(output);
}

void MDI::MidiPortBack(bool output) {
    portSign_->Found(output);
}

// This and the next two methods pass the transport's news to a bulk dump dialog through a hook,
// and drop it when no hook is set.
void MDI::BulkRxStatus(uint32_t bytes) {
    if (MidiDialogs().BulkRxStatus) MidiDialogs().BulkRxStatus(bytes);
}

void MDI::CloseBulkDumpDialog() {
    if (MidiDialogs().CloseBulkDumpDialog) MidiDialogs().CloseBulkDumpDialog();
}

void MDI::QueueEmpty() {
    if (MidiDialogs().QueueEmpty) MidiDialogs().QueueEmpty();
}

// Shown directly and not through TellLater, so the transport gets control back only after the box
// is answered.
void MDI::BulkRxOverflow(std::size_t limit) {
    ShowMessage({QString("The bulk dump was larger than %1 bytes and was ended there.\r\n"
                         "What the unit sent after that was not received.")
                     .arg(limit),
                 MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

// A loss is told in three places: the sign in the status bar, the dialog that is sending, if the
// output was lost, and a box that comes later. For a lost output %1 becomes "output" and %3
// "send"; for an input they become "input" and "receive".
void MDI::MidiPortLost(bool output, std::string_view deviceName, PortLoss why) {
    using Trouble = MidiPortSign::Trouble;
    const QString port = output ? "output" : "input", next = output ? "send" : "receive";
    QString text, stop;
    Trouble trouble = Trouble::Missing;
    switch (why) {
    case PortLoss::Connection:
        trouble = Trouble::Cut;
        stop = "The connection to the unit was cut.";
        text = "The connection from the MIDI %1 to \"%2\" was cut by another program; the "
               "port is still there.\r\nWhat was being sent did not all reach the unit. The "
               "connection is made again for the next %3.";
        break;
    case PortLoss::System:
        trouble = Trouble::Stopped;
        stop = "The MIDI system stopped.";
        text = "The MIDI system is not running (its server stopped or ended), so the MIDI %1 "
               "port \"%2\" cannot be reached.\r\nThe next %3 connects to it again.";
        break;
    // trouble keeps its starting value Missing here. stop can name the output outright, since it
    // is used only when the output was lost.
    case PortLoss::Device:
        stop = "The MIDI output port went away.";
        text = "The MIDI %1 port is not there any more:\r\n\"%2\"\r\nThe unit was unplugged "
               "or switched off.\r\nThe next %3 looks for it again.";
        break;
    }
    portSign_->Lost(output, Text(deviceName), trouble);
    if (output && MidiDialogs().MidiOutputLost) MidiDialogs().MidiOutputLost(stop);
    // One arg call with three values fills all the places in a single pass. With chained calls, a
    // device name that holds "%1" would itself be filled in.
    TellLater(text.arg(port, Text(deviceName), next));
}

// Only an output can stall, so the sign is always given true for the direction.
void MDI::MidiOutputStalled(std::string_view deviceName) {
    portSign_->Lost(true, Text(deviceName), MidiPortSign::Trouble::Stalled);
    if (MidiDialogs().MidiOutputLost)
        MidiDialogs().MidiOutputLost("The MIDI system stopped taking messages.");
    TellLater(QString("The MIDI output port \"%1\" takes no more messages: the MIDI system "
                      "has stopped running.\r\nWhat was still to be sent is dropped. The next "
                      "send tries the port again.")
                  .arg(Text(deviceName)));
}

// The %1 occurs twice in the text and one value fills both. A sending dialog is not told here,
// unlike when an open port is lost.
void MDI::MidiPortWontOpen(bool output, std::string_view deviceName) {
    portSign_->Lost(output, Text(deviceName), MidiPortSign::Trouble::WontOpen);
    TellLater(
        QString("The MIDI %1 port \"%2\" could not be opened, and nothing can be %3 "
                "without an %1.")
            .arg(output ? "output" : "input", Text(deviceName), output ? "sent" : "received"));
}

// One message was refused but the port still works, so the sign is left alone.
void MDI::MidiMessageTooLong(std::size_t bytes, std::size_t longest) {
    TellLater(QString("A MIDI message of %1 bytes was not sent: the MIDI output takes %2 "
                      "bytes at the most in one message.")
                  .arg(bytes)
                  .arg(longest));
}

void MDI::EditBufferBehind(bool behind) {
    portSign_->Behind(behind);
}

void MDI::MidiPortsMissing(std::string_view input, std::string_view output) {
    portSign_->Missing(Text(input), Text(output));
}

void MDI::NoMidiPorts() {
    portSign_->NoPorts();
}

// The text is captured by value, because the caller's strings may be gone when the timer fires.
// With this window as the context, a box still waiting is dropped if the window is destroyed
// first. Each call gives its own box.
void MDI::TellLater(const QString& text) {
    // Told after the transport has finished, not from inside it.
    QTimer::singleShot(0, this, [text] {
        ShowMessage({text, MsgIcon::Exclamation, MsgButtons::Ok, 0});
    });
}

// A plug-in comes first. Its hook may be set and still return null, and then the pedals go to the
// editor, or nowhere if that gives no target either.
IPedalTarget* MDI::PedalTarget() {
    if (PlugIns().pedals)
        if (IPedalTarget* plugIn = PlugIns().pedals()) return plugIn;
    return editorPedals_ ? editorPedals_() : nullptr;
}

// True makes the caller the holder until ReleaseFileBuffer. A refusal leaves the state as it was,
// so the present holder is not disturbed.
bool MDI::TakeFileBuffer() {
    if (BufferState != BufferIdle) return false;
    BufferState = BufferMidiIn;
    return true;
}

// Without rw:: this method would call itself without end.
void MDI::ReleaseFileBuffer() {
    rw::ReleaseFileBuffer();
}

// The bytes reach the new document through the shared FileBuffer and not as an argument, so they
// must be in place before OpenDocument is called. The third argument, true here and false in
// NewFile, is what tells a received dump from an empty new file.
void MDI::OpenReceivedDump(std::vector<uint8_t> bytes) {
    FileBuffer = std::move(bytes);
    try {
        OpenDocument("", "", true, DocumentByName, true);
    } catch (const DocumentError& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()), MsgIcon::Exclamation,
                     MsgButtons::Ok, 2008});
    }
}

} // namespace rw
