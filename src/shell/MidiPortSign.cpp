#include "shell/MidiPortSign.h"

#include "shell/StatusPanel.h"

namespace rw {

namespace {

QString Quoted(const QString& name) {
    return '"' + name + '"';
}

} // namespace

MidiPortSign::MidiPortSign(StatusPanel& panel) : panel_(panel) {
    panel_.hide();
}

void MidiPortSign::NoPorts() {
    noPorts_ = true;
    input_.clear();
    output_.clear();
    Show();
}

void MidiPortSign::Missing(const QString& input, const QString& output) {
    noPorts_ = false;
    input_ = input;
    output_ = output;
    Show();
}

void MidiPortSign::Lost(bool output, const QString& name) {
    noPorts_ = false;
    (output ? output_ : input_) = name;
    Show();
}

void MidiPortSign::Behind(bool behind) {
    behind_ = behind;
    Show();
}

void MidiPortSign::Opened(bool output) {
    noPorts_ = false;
    (output ? output_ : input_).clear();
    Show();
}

void MidiPortSign::Show() {
    const QString where = "The unit may be switched off or unplugged.\r\n";
    QString text, account;
    if (noPorts_) {
        text = "No MIDI port: nothing can be sent or received";
        account = "No MIDI port was found, so nothing can be sent to the unit or received from "
                  "it.\r\nOnce the unit is connected, choose its ports in Tools > Connections.";
    } else if (!input_.isEmpty() && !output_.isEmpty()) {
        text = QString("MIDI ports not there: input %1, output %2")
                   .arg(Quoted(input_), Quoted(output_));
        account = QString("The MIDI ports chosen in Tools > Connections are not there:"
                          "\r\ninput %1\r\noutput %2\r\n%3The next send or receive "
                          "looks for them again.")
                      .arg(Quoted(input_), Quoted(output_), where);
    } else if (!input_.isEmpty() || !output_.isEmpty()) {
        const bool out = !output_.isEmpty();
        const QString port = out ? "output" : "input";
        const QString name = Quoted(out ? output_ : input_);
        text = QString("MIDI %1 port not there: %2").arg(port, name);
        account = QString("The MIDI %1 port chosen in Tools > Connections is not there:\r\n"
                          "%2\r\n%3The next %4 looks for it again.")
                      .arg(port, name, where, out ? "send" : "receive");
    }
    if (behind_) {
        text += text.isEmpty() ? "The unit may not play the selected patch"
                               : "; the unit may not play the selected patch";
        account += QString(account.isEmpty() ? "" : "\r\n") +
                   "A patch sent to the unit was dropped: the MIDI output went away or stopped "
                   "taking messages. Click the patch again to send it.";
    }
    if (text.isEmpty()) {
        panel_.hide();
        return;
    }
    panel_.SetWholeText(text);
    panel_.SetAccount(account);
    panel_.show();
}

} // namespace rw
