#pragma once
// The connections dialog: the MIDI input and output ports, the unit's device ID, the
// controller numbers of its CTL and EXP pedals, whether a bulk dump ends by itself and
// the transmit speed. OK applies every setting at once and stores them: open ports move,
// closed ones are tried, and a port that is not there or will not open is said then.
// Cancel changes nothing.

#include <QDialog>

#include "shell/DocumentWindow.h"

class QLabel;
class QListWidget;

namespace rw {

class Button65x25;
class CheckRadio;
class HSlider;
class MidiTransport;
class RegistryStore;

// The CC sliders skip controller 32: slider values 0 to 30 are controllers 1 to 31,
// values 31 to 93 are controllers 33 to 95.
int CCToSlider(int32_t cc);
int32_t SliderToCC(int value);

class ConnectForm : public QDialog, public IMenuForm {
    Q_OBJECT
  public:
    ConnectForm(MidiTransport& midi, RegistryStore& store, QWidget* owner = nullptr);

    FormKind Kind() const override { return FormKind::Connections; }

    QListWidget* List1() const { return list1_; }
    QListWidget* List2() const { return list2_; }
    // The note over a list the MIDI system gave no port for; "" when it has ports.
    QString InputNote() const;
    QString OutputNote() const;
    HSlider* DeviceSlider() const { return deviceId_; }
    HSlider* CtlSlider() const { return ctl_; }
    HSlider* ExpSlider() const { return exp_; }
    CheckRadio* AutoDetect() const { return autoDetect_; }
    CheckRadio* Standard() const { return standard_; }
    CheckRadio* Faster() const { return faster_; }
    Button65x25* OkButton() const { return ok_; }
    Button65x25* CancelButton() const { return cancel_; }

    // OK; false, with the dialog left open, when the user chose not to end a receive.
    bool Apply();
    // Cancel, also the close box.
    void reject() override;

  private:
    void Layout();
    void Fill();
    bool MayMoveInput();
    void Store();
    void CheckMenus();

    MidiTransport& midi_;
    RegistryStore& store_;
    int16_t pendingInPort_;
    std::string pendingInName_;
    int16_t pendingOutPort_;
    std::string pendingOutName_;

    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QLabel* inputNote_ = nullptr;
    QLabel* outputNote_ = nullptr;
    HSlider* deviceId_ = nullptr;
    HSlider* ctl_ = nullptr;
    HSlider* exp_ = nullptr;
    CheckRadio* autoDetect_ = nullptr;
    CheckRadio* standard_ = nullptr;
    CheckRadio* faster_ = nullptr;
    Button65x25* ok_ = nullptr;
    Button65x25* cancel_ = nullptr;
};

} // namespace rw
