/*
 * Turns the last known trouble of the MIDI input and output into one line of text and a longer
 * account for a status panel. Each public call changes only the stored state and then runs Show,
 * which builds both strings anew from that state, so no call has to undo what an earlier one
 * displayed. The no-port state, the two port troubles and the behind flag are kept apart: the
 * first hides the port troubles, while the flag adds its sentence to whatever else is shown.
 */
#include "shell/MidiPortSign.h"

#include "shell/StatusPanel.h"

namespace rw {

namespace {

// The callers pass the quoted name to a single arg call with several arguments, which replaces the
// places in one pass, so a name that itself holds "%1" stays as it is.
QString Quoted(const QString& name) {
    return '"' + name + '"';
}

using Trouble = MidiPortSign::Trouble;

// "MIDI output port takes no more messages: "name"", and its whole account.
QString Phrase(const QString& port, Trouble trouble, const QString& name) {
    switch (trouble) {
    case Trouble::Stalled:
        return QString("MIDI %1 port takes no more messages: %2").arg(port, Quoted(name));
    case Trouble::WontOpen:
        return QString("MIDI %1 port will not open: %2").arg(port, Quoted(name));
    case Trouble::Cut:
        return QString("MIDI %1 port's connection cut: %2").arg(port, Quoted(name));
    case Trouble::Stopped:
        return QString("MIDI system not running: %1 port %2").arg(port, Quoted(name));
    // Missing lands here; None would too, so Show skips a port without trouble before it calls.
    default:
        return QString("MIDI %1 port not there: %2").arg(port, Quoted(name));
    }
}

// Picks the same case as Phrase, so the two must be kept in step when a Trouble is added. The out
// flag only chooses between "send" and "receive" as the next try.
QString Account(const QString& port, Trouble trouble, const QString& name, bool out) {
    switch (trouble) {
    case Trouble::Stalled:
        return QString("The MIDI %1 port %2 takes no more messages: the MIDI system has "
                       "stopped running.\r\nThe next send tries the port again.")
            .arg(port, Quoted(name));
    case Trouble::WontOpen:
        return QString("The MIDI %1 port %2 could not be opened.\r\nThe next %3 tries it "
                       "again.")
            .arg(port, Quoted(name), out ? "send" : "receive");
    case Trouble::Cut:
        return QString("The connection from the MIDI %1 to %2 was cut by another program; the "
                       "port is still there.\r\nThe next %3 connects to it again.")
            .arg(port, Quoted(name), out ? "send" : "receive");
    case Trouble::Stopped:
        return QString("The MIDI system is not running, so the MIDI %1 port %2 cannot be "
                       "reached.\r\nThe next %3 connects to it again.")
            .arg(port, Quoted(name), out ? "send" : "receive");
    default:
        return QString("The MIDI %1 port chosen in Tools > Connections is not there:\r\n"
                       "%2\r\nThe unit may be switched off or unplugged.\r\nThe next %3 "
                       "looks for it again.")
            .arg(port, Quoted(name), out ? "send" : "receive");
    }
}

} // namespace

MidiPortSign::MidiPortSign(StatusPanel& panel) : panel_(panel) {
    panel_.hide();
}

// Clears both ports, so that no old trouble comes back once a later call drops noPorts_; behind_
// is kept.
void MidiPortSign::NoPorts() {
    noPorts_ = true;
    input_ = output_ = {};
    Show();
}

// Replaces the state of both ports, whatever trouble they had. With "" and "A", the input becomes
// None and only the output is shown as missing.
void MidiPortSign::Missing(const QString& input, const QString& output) {
    noPorts_ = false;
    input_ = {input, input.isEmpty() ? Trouble::None : Trouble::Missing};
    output_ = {output, output.isEmpty() ? Trouble::None : Trouble::Missing};
    Show();
}

// Touches one port only; a trouble of the other stays in the sign beside it.
void MidiPortSign::Lost(bool output, const QString& name, Trouble trouble) {
    noPorts_ = false;
    (output ? output_ : input_) = {name, trouble};
    Show();
}

void MidiPortSign::Behind(bool behind) {
    behind_ = behind;
    Show();
}

// Leaves behind_ set: a port that is back does not mean the dropped patch was sent, so only
// Behind(false) takes that text away.
void MidiPortSign::Found(bool output) {
    noPorts_ = false;
    (output ? output_ : input_) = {};
    Show();
}

void MidiPortSign::Show() {
    QString text, account;
    const bool in = input_.trouble != Trouble::None, out = output_.trouble != Trouble::None;
    if (noPorts_) {
        text = "No MIDI port: nothing can be sent or received";
        // Two missing ports share one text. Any other pair, such as a missing input and a stalled
        // output, goes through the loop below and gets a part for each port.
        account = "No MIDI port was found, so nothing can be sent to the unit or received from "
                  "it.\r\nOnce the unit is connected, choose its ports in Tools > Connections.";
    } else if (in && out && input_.trouble == Trouble::Missing &&
               output_.trouble == Trouble::Missing) {
        text = QString("MIDI ports not there: input %1, output %2")
                   .arg(Quoted(input_.name), Quoted(output_.name));
        account = QString("The MIDI ports chosen in Tools > Connections are not there:"
                          "\r\ninput %1\r\noutput %2\r\nThe unit may be switched off or "
                          "unplugged.\r\nThe next send or receive looks for them again.")
                      .arg(Quoted(input_.name), Quoted(output_.name));
    } else {
        // False comes first, so the input is named before the output, joined by "; " in the text
        // and by a line break in the account.
        for (const bool output : {false, true}) {
            const Port& p = output ? output_ : input_;
            if (p.trouble == Trouble::None) continue;
            const QString port = output ? "output" : "input";
            text += (text.isEmpty() ? "" : "; ") + Phrase(port, p.trouble, p.name);
            account += (account.isEmpty() ? "" : "\r\n") + Account(port, p.trouble, p.name, output);
        }
    }
    // Runs after each branch above; the sentence starts with a capital only when it stands alone.
    if (behind_) {
        text += text.isEmpty() ? "The unit may not play the selected patch"
                               : "; the unit may not play the selected patch";
        account += QString(account.isEmpty() ? "" : "\r\n") +
                   "A patch sent to the unit was dropped: the MIDI output went away, was cut "
                   "off or stopped taking messages. Click the patch again to send it.";
    }
    // Text is empty exactly when there is no trouble of any sort, and the panel is then hidden
    // with its old strings left in it.
    if (text.isEmpty()) {
        panel_.hide();
        return;
    }
    panel_.SetWholeText(text);
    panel_.SetAccount(account);
    panel_.show();
}

} // namespace rw
