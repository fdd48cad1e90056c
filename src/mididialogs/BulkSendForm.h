#pragma once
// The bulk send dialog: every patch of one librarian window into the unit's memory,
// each to the slot its bank and number give, one patch after the other as the queue
// drains, with a progress bar of the dialog's own messages that have reached the unit.
// It says Done once the output has passed the last of them on to the unit, and a send
// that the output's loss ends says how many patches went.

#include <memory>
#include <vector>

#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;

namespace rw {

class Button65x25;
class cPatch;
class MidiTransport;
class SyxForm;

// Where a patch of the slot (bank, num) goes in the unit's memory (bank 128: the
// temporary patch), and how the dialog names it while it is sent.
uint32_t BulkSendAddress(int model, int bank, int num);
QString BulkSendLabel(const cPatch& patch);

class BulkSendForm : public QDialog {
    Q_OBJECT
  public:
    BulkSendForm(MidiTransport& midi, QWidget* owner = nullptr);
    ~BulkSendForm() override;

    // Set once before the dialog is shown; a set without patches closes the dialog. The
    // model and the patches are read at each Start: the set may change meanwhile.
    void Owner(SyxForm* who);
    // The queue has just sent its last message: the next patch goes, or the send is done.
    void QueueEmpty();
    // The dialog the queue tells when it drains: the one sending, or none.
    static BulkSendForm* Registered();

    Button65x25* StartButton() const { return command1_; }
    Button65x25* CancelButton() const { return command2_; }
    QString StateText() const;    // "Sending", "Done", "Stopped"; "" while hidden
    QString PatchText() const;    // the patch being sent
    QString ProgressText() const; // "0%" to "100%"
    int BarWidthTwips() const { return barTwips_; }
    bool Sending() const { return sending_; }
    // The 100 ms progress tick: the percentage and the bar from the messages that have
    // reached the unit, and Done once the last of them has.
    void ProgressTick();
    // Ends a send under way as stopped, saying why; Re-send shows when it may go again.
    void Stop(const QString& why, bool canResend);
    // The output went away under the send, as why says: stopped, with how many patches
    // reached the unit and how many did not.
    void Lost(const QString& why);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Start();
    // The patches of the set that go, read now; false (after saying why) when none go.
    bool TakeSendList();
    void SendCurrentPatch();
    // Done once the unit has the last patch.
    void FinishWhenDelivered();
    void Done();
    int SentMessages() const;

    MidiTransport& midi_;
    QPointer<SyxForm> ownerForm_;
    std::vector<std::shared_ptr<cPatch>> sendList_; // the patches of this send, in set order
    int patchCount_ = 0;
    int currentPatch_ = 0; // 1-based
    int sendFormat_ = 0;
    int perPatch_ = 0;
    int totalMessages_ = 0;
    bool sending_ = false;
    bool finishing_ = false; // every patch queued, the last on its way to the unit
    bool done_ = false;
    // The queue's ordinals of the messages of each patch queued so far: [first, last).
    std::vector<std::pair<uint64_t, uint64_t>> queued_;
    int barTwips_ = 15;

    QLabel* label2_;
    QLabel* label3_;
    QLabel* statusText_;
    QWidget* bar_;
    Button65x25* command1_;
    Button65x25* command2_;
    QTimer* timer2_;
};

} // namespace rw
