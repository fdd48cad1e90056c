#include "mididialogs/BulkDumpForm.h"

#include <QLabel>

#include "controls/SkinButton.h"
#include "midi/MidiTransport.h"
#include "mididialogs/DialogParts.h"
#include "shell/ScreenTwips.h"

namespace rw {

BulkDumpForm::BulkDumpForm(MidiTransport& midi, QWidget* owner) : QDialog(owner), midi_(midi) {
    setAttribute(Qt::WA_DeleteOnClose);
    constexpr int Wide = 4470;
    SetUpDialog(this, "MIDI Bulk Dump...", Wide, 3375, true);
    PlaceBox(this, QRect(0, 0, Wide, 2385), Qt::white);
    PlaceBox(this, QRect(0, 2370, Wide, 495), Qt::white, Qt::black);
    PlaceLabel(this, "1. Press Utility a few times to display the MIDI menu,", 120, 120,
               Wide - 180);
    PlaceLabel(this, "then Parameter      until Bulk Dump is shown.", 300, 300, Wide - 360);
    PlaceTriangle(this, 1440, 360);
    PlaceLabel(this, "2. Select start patch number with Value wheel.", 120, 600, Wide - 180);
    PlaceLabel(this, "Include System data for custom harmonist, auto-riff,", 300, 780, Wide - 360);
    PlaceLabel(this, "pre-amp, distortion and wah, or to include global settings.", 300, 960,
               Wide - 360);
    PlaceLabel(this, "3. Press Parameter     1 more time.", 120, 1320, Wide - 180);
    PlaceTriangle(this, 1500, 1365);
    PlaceLabel(this, "4. Select end patch number with Value wheel.", 120, 1620, Wide - 180);
    PlaceLabel(this, "5. Press Write", 120, 1950, Wide - 180);
    PlaceLabel(this, "Bytes received :", 300, 2490);
    status_ = new QLabel("0", this);
    status_->setGeometry(TwipsRect(1500, 2490, 585, 255));
    status_->setStyleSheet("QLabel { background-color: white; color: black; }");
    ok_ = PlaceButton(this, "OK", 2100, 2940);
    cancel_ = PlaceButton(this, "Cancel", 3360, 2940);
    connect(ok_, &Button65x25::Click, this, &BulkDumpForm::Ok);
    connect(cancel_, &Button65x25::Click, this, &BulkDumpForm::reject);
}

void BulkDumpForm::Status(const QString& text) {
    status_->setText(text);
}

QString BulkDumpForm::StatusText() const {
    return status_->text();
}

void BulkDumpForm::Ok() {
    if (ending_) return;
    ending_ = true;
    // With nothing received this gives the buffer back and opens nothing, as Cancel.
    midi_.FinishBulkReceive();
    QDialog::accept();
}

void BulkDumpForm::reject() {
    if (ending_) return;
    ending_ = true;
    midi_.CancelBulkReceive();
    QDialog::reject();
}

void BulkDumpForm::CloseByProgram() {
    if (ending_) return;
    ending_ = true;
    QDialog::reject();
}

} // namespace rw
