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

void MidiPortSign::Opened(bool output) {
    noPorts_ = false;
    (output ? output_ : input_).clear();
    Show();
}

void MidiPortSign::Show() {
    const QString where = "The unit may be switched off or unplugged.\r\n";
    if (noPorts_) {
        panel_.SetWholeText("No MIDI port: nothing can be sent or received");
        panel_.SetAccount(
            "No MIDI port was found, so nothing can be sent to the unit or received from it."
            "\r\nOnce the unit is connected, choose its ports in Tools > Connections.");
    } else if (!input_.isEmpty() && !output_.isEmpty()) {
        panel_.SetWholeText(QString("MIDI ports not there: input %1, output %2")
                                .arg(Quoted(input_), Quoted(output_)));
        panel_.SetAccount(QString("The MIDI ports chosen in Tools > Connections are not there:"
                                  "\r\ninput %1\r\noutput %2\r\n%3The next send or receive "
                                  "looks for them again.")
                              .arg(Quoted(input_), Quoted(output_), where));
    } else if (!input_.isEmpty() || !output_.isEmpty()) {
        const bool out = !output_.isEmpty();
        const QString port = out ? "output" : "input";
        const QString name = Quoted(out ? output_ : input_);
        panel_.SetWholeText(QString("MIDI %1 port not there: %2").arg(port, name));
        panel_.SetAccount(QString("The MIDI %1 port chosen in Tools > Connections is not "
                                  "there:\r\n%2\r\n%3The next %4 looks for it again.")
                              .arg(port, name, where, out ? "send" : "receive"));
    } else {
        panel_.hide();
        return;
    }
    panel_.show();
}

} // namespace rw
