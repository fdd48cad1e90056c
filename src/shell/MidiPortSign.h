#pragma once
// The status bar's lasting sign of the MIDI ports that are not there (at start-up, or
// since they went away), in place of a box at every start on a machine without the unit:
// it names what is missing, its tooltip (and a click on it) gives the whole account, and a
// port leaves it once it has opened; the sign goes with the last one, or, when there was
// no port at all, with the first port that opens. It also says while the unit may not
// play the selected patch, one sent for it having been dropped.

#include <QString>

namespace rw {

class StatusPanel;

class MidiPortSign {
  public:
    // panel: the status bar's panel for the sign, hidden until there is one.
    explicit MidiPortSign(StatusPanel& panel);

    // No port is chosen, and none leads to a device.
    void NoPorts();
    // The chosen ports whose devices are not listed; "" for one that is there.
    void Missing(const QString& input, const QString& output);
    // The input or the output went away, stalled or did not open.
    void Lost(bool output, const QString& name);
    // The input or the output has opened.
    void Opened(bool output);
    void Behind(bool behind);

  private:
    void Show();

    StatusPanel& panel_;
    bool noPorts_ = false;
    bool behind_ = false;
    QString input_, output_;
};

} // namespace rw
