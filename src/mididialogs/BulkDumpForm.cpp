#include "mididialogs/BulkDumpForm.h"

#include <algorithm>

#include <QLabel>

#include "controls/FitText.h"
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
    InstructionLines lines(this);
    lines.Line("1. Press Utility a few times to display the MIDI menu,", 120, 120, Wide - 180);
    lines.GlyphLine("then Parameter", "until Bulk Dump is shown.", 300, 300, 360);
    lines.Line("2. Select start patch number with Value wheel.", 120, 600, Wide - 180);
    lines.Line("Include System data for custom harmonist, auto-riff,", 300, 780, Wide - 360);
    lines.Line("pre-amp, distortion and wah, or to include global settings.", 300, 960, Wide - 360);
    lines.GlyphLine("3. Press Parameter", "1 more time.", 120, 1320, 1365);
    lines.Line("4. Select end patch number with Value wheel.", 120, 1620, Wide - 180);
    lines.Line("5. Press Write", 120, 1950, Wide - 180);
    const QLabel* received = PlaceLabel(this, "Bytes received :", 300, 2490);
    status_ = new QLabel("0", this);
    // Clear of its caption whatever the font, and as wide as the band leaves it, so
    // that a count of any size shows whole.
    QRect count = TwipsRect(1500, 2490, Wide - 1500 - 300, 255);
    count.setLeft(std::max(count.left(), received->geometry().right() + 1 + FitMargin));
    status_->setGeometry(count);
    status_->setStyleSheet("QLabel { background-color: white; color: black; }");
    // On the line of its caption, whose text stands at its top.
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
