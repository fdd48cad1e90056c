#pragma once
// The status bar's lasting sign of the MIDI ports that are not there (at start-up, or
// since they went away), whose connection was cut or whose MIDI system is not running,
// that take no more messages or will not open, in place of a box at
// every start on a machine without the unit: it names each such port in the words of the
// box that told it, its tooltip (and a click on it) gives the whole account, and a port
// leaves it once it has opened or its device is listed again; the sign goes with the last
// one, or, when there was no port at all, with the first port that opens. It also says
// while the unit may not play the selected patch, one sent for it having been dropped.

#include <QString>

namespace rw {

class StatusPanel;

class MidiPortSign {
  public:
    enum class Trouble { None, Missing, Cut, Stopped, Stalled, WontOpen };

    // panel: the status bar's panel for the sign, hidden until there is one.
    explicit MidiPortSign(StatusPanel& panel);

    // No port is chosen, and none leads to a device.
    void NoPorts();
    // The chosen ports whose devices are not listed; "" for one that is there.
    void Missing(const QString& input, const QString& output);
    // The input or the output went away, was cut off, stalled or did not open.
    void Lost(bool output, const QString& name, Trouble trouble);
    // The input or the output is there: it has opened, or its device is listed again.
    void Found(bool output);
    void Behind(bool behind);

  private:
    struct Port {
        QString name;
        Trouble trouble = Trouble::None;
    };
    void Show();

    StatusPanel& panel_;
    bool noPorts_ = false;
    bool behind_ = false;
    Port input_, output_;
};

} // namespace rw
