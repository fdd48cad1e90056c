#pragma once
// The bulk receive dialog: how to start a dump on the unit, and the bytes received so
// far. OK opens what has arrived as a new patch set, Cancel and the close box throw it
// away. The dialog lives exactly as long as its receive: whatever ends the receive
// closes it.

#include <QDialog>

class QLabel;

namespace rw {

class Button65x25;
class MidiTransport;

class BulkDumpForm : public QDialog {
    Q_OBJECT
  public:
    BulkDumpForm(MidiTransport& midi, QWidget* owner = nullptr);

    // The byte count shown, as decimal text.
    void Status(const QString& text);
    QString StatusText() const;
    // The receive ended elsewhere: the dialog closes and does nothing more.
    void CloseByProgram();

    Button65x25* OkButton() const { return ok_; }
    Button65x25* CancelButton() const { return cancel_; }

    void reject() override;

  private:
    void Ok();

    MidiTransport& midi_;
    QLabel* status_;
    Button65x25* ok_;
    Button65x25* cancel_;
    bool ending_ = false;
};

} // namespace rw
