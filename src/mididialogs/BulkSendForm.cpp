/*
 * Sends the patches of one librarian window to the unit one at a time, paced by the transport's
 * queue. Start takes the list and queues the first patch; each QueueEmpty queues the next, and
 * after the last the dialog waits until the delivered count reaches the end of that patch's
 * messages before it goes to Done. A 100 ms timer redraws the percentage and the bar meanwhile.
 * TheSender names the one dialog that is sending, and Done, Stop, closing and destruction clear
 * it. Owner has to come before Start, which does nothing without a set.
 */
#include "mididialogs/BulkSendForm.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QTimer>

#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "librarian/SyxForm.h"
#include "midi/MidiTransport.h"
#include "mididialogs/DialogParts.h"
#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "platform/MessageBox.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

QPointer<BulkSendForm> TheSender;

constexpr int BarLeft = 1590;
// In twips, the width of the frame and of the bar at 100%; ProgressTick scales it by the messages
// delivered.
constexpr int BarWidth = 2745;
constexpr int32_t BarColour = 0xFF8080; // a Windows colour value: blue FFh, green and red 80h

void Tell(const QString& text) {
    ShowMessage({text, MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

} // namespace

uint32_t BulkSendAddress(int model, int bank, int num) {
    return PatchBase(model, bank, num);
}

QString BulkSendLabel(const cPatch& patch) {
    const QString name = QString::fromStdString(patch.Name());
    if (patch.Bank() == TempBank) return "temp: " + name;
    return QString::fromStdString(patch.Number()) + ": " + name;
}

BulkSendForm* BulkSendForm::Registered() {
    return TheSender;
}

BulkSendForm::BulkSendForm(MidiTransport& midi, QWidget* owner)
    : QDialog(owner), midi_(midi), timer2_(new QTimer(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    constexpr int Wide = 4470;
    SetUpDialog(this, "MIDI Bulk Send...", Wide, 3375, true);
    PlaceBox(this, QRect(0, 0, Wide, 2385), Qt::white, Qt::black);
    PlaceBox(this, QRect(0, 2370, Wide, 495), Qt::white);
    InstructionLines lines(this);
    lines.Line("1. Press Utility a few times to display the MIDI menu,", 120, 120, Wide - 180);
    lines.GlyphLine("then Parameter", "until Bulk Load is shown.", 300, 300, 345);
    lines.Line("2. Click on the Start button when ready.", 120, 600, Wide - 180);
    lines.Line("3. When the transfer is complete, press the \"Exit\" button", 120, 930, Wide - 180);
    lines.Line("on the GT-3, GT-5 or GT-6 to save the data.", 300, 1110, Wide - 360);
    label2_ = PlaceLabel(this, "Sending", 300, 1980, 1005, 255);
    label2_->hide();
    label3_ = new QLabel(this);
    label3_->setTextFormat(Qt::PlainText); // an ampersand in a name shows as typed
    label3_->setGeometry(TwipsRect(1020, 1980, 3315, 255));
    label3_->setStyleSheet("QLabel { background-color: white; color: black; }");
    PlaceLabel(this, "Progress :", 300, 2520);
    statusText_ = PlaceLabel(this, "0%", 1080, 2520, 585, 255);
    // The frame is raised first and the bar after it, so the bar is drawn over the frame.
    auto* frame = PlaceBox(this, QRect(BarLeft, 2490, BarWidth, 255), Qt::transparent, Qt::black);
    frame->raise();
    bar_ = PlaceBox(this, QRect(BarLeft, 2490, barTwips_, 255), FromWinColour(BarColour));
    bar_->raise();
    command1_ = PlaceButton(this, "Start", 2100, 2940);
    command2_ = PlaceButton(this, "Cancel", 3360, 2940);
    connect(command1_, &Button65x25::Click, this, &BulkSendForm::Start);
    // The same button reads Cancel during a send and Done after it; in both cases it closes the
    // dialog, and closeEvent does the ending.
    connect(command2_, &Button65x25::Click, this, &QDialog::close);
    timer2_->setInterval(100);
    connect(timer2_, &QTimer::timeout, this, &BulkSendForm::ProgressTick);
}

// A dialog deleted without a close event, for example with its parent, still gives up its
// registration here.
BulkSendForm::~BulkSendForm() {
    if (TheSender == this) TheSender = nullptr;
}

void BulkSendForm::closeEvent(QCloseEvent* event) {
    // Messages already queued still go out; no further patch is queued.
    if (TheSender == this) TheSender = nullptr;
    // From here QueueEmpty returns at once, so a drain that comes during closing moves nothing on.
    sending_ = false;
    timer2_->stop();
    QDialog::closeEvent(event);
}

void BulkSendForm::Owner(SyxForm* who) {
    // Integer division: a value from 0 to 255 gives 0 and counts as no patches, 256 gives 1 and
    // passes.
    if (!who || who->PatchNumber() / 256 == 0) {
        // Closing also deletes the dialog, so it is left to the event loop: the caller can finish
        // with its pointer first.
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    ownerForm_ = who;
    // The send stops with its set: nothing is left pointing at a closed window.
    connect(who, &QObject::destroyed, this,
            [this] { Stop("The patch set window was closed.", false); });
}

// Serves both Start and Re-send, which are one button. The checks come before the send state is
// reset, and the list is taken before the port is opened, so a set with nothing to send opens no
// output.
void BulkSendForm::Start() {
    if (!ownerForm_) return;
    const MidiSettings& settings = midi_.Settings();
    if (settings.MidiOutPortID == NoMidiPort) {
        Tell("No MIDI output port is chosen, and nothing can be sent without an output.\r\n"
             "Choose the unit's port in Tools > Connections.");
        return;
    }
    // A port that is not there or does not open is said by the transport.
    if (!TakeSendList() || !midi_.OpenMidiOut()) return;
    // One send at a time: another dialog's send stops at its patch boundary.
    if (TheSender && TheSender != this) TheSender->Stop("Another bulk send began.", true);
    // Set only after the other dialog has stopped, while TheSender still led to it.
    TheSender = this;
    sending_ = true;
    finishing_ = false;
    // Left true from an earlier send, this would make SentMessages report 100% at once; ranges
    // left in queued_ would count old messages as progress.
    done_ = false;
    queued_.clear();
    command2_->SetButtonText("Cancel");
    command1_->hide();
    command2_->show();
    currentPatch_ = 1;
    label3_->clear();
    // Back to one line in height, since Lost makes this label taller for its two lines.
    label3_->setGeometry(TwipsRect(1020, 1980, 3315, 255));
    label2_->setText("Sending");
    label2_->show();
    SendCurrentPatch();
    timer2_->start();
}

bool BulkSendForm::TakeSendList() {
    const PatchSet& set = ownerForm_->Set();
    const int model = set.PatchFormat();
    if (set.Count() == 0) {
        Tell("The patch set holds no patches: there is nothing to send.");
        return false;
    }
    // A patch without a slot of its own in the model's memory would land on another
    // patch's slot, or outside the user area: it is left out, never sent.
    const std::vector<int> left = set.Unplaceable();
    // Patches are numbered from 1, and Unplaceable gives the same numbers: with three patches and
    // 2 left out, the list holds patches 1 and 3.
    std::vector<PatchPtr> list;
    for (int k = 1; k <= set.Count(); ++k)
        if (std::find(left.begin(), left.end(), k) == left.end()) list.push_back(set.OnePatch(k));
    const QString unit = "GT-" + QString::number(model);
    if (list.empty()) {
        Tell("None of the patches of this set has a slot of its own in the " + unit +
             "'s memory: there is nothing to send.");
        return false;
    }
    if (!left.empty()) {
        const bool one = left.size() == 1;
        QString text =
            QString::number(left.size()) +
            (one ? " patch has no slot of its own" : " patches have no slot of their own") +
            " in the " + unit + "'s memory and will not be sent:";
        for (int k : left) text += "\r\n" + BulkSendLabel(*set.OnePatch(k));
        text += "\r\nSend the other " + QString::number(list.size()) +
                (list.size() == 1 ? " patch?" : " patches?");
        if (ShowMessage({text, MsgIcon::Question, MsgButtons::YesNo, 0}) != MsgAnswer::Yes)
            return false;
        // The box let other events run: the set may have changed under it.
        if (!ownerForm_ || ownerForm_->PatchFormat() != model) return false;
    }
    // Members are written only after the last refusal, so answering No keeps the former list. Only
    // the local list and model are used here, because the reference to the set may no longer be
    // valid once the box has been open.
    sendList_ = std::move(list);
    sendFormat_ = model;
    patchCount_ = static_cast<int>(sendList_.size());
    perPatch_ = static_cast<int>(MessageBlocks(sendFormat_).size());
    // The 100% mark of the progress: 3 patches of 20 messages each would make 60.
    totalMessages_ = patchCount_ * perPatch_;
    return true;
}

void BulkSendForm::SendCurrentPatch() {
    // A set converted under the send would have its patches go out in the wrong layout.
    if (ownerForm_ && ownerForm_->PatchFormat() != sendFormat_) {
        Stop("The patch set changed its model; Re-send sends it as it is now.", true);
        return;
    }
    const PatchPtr p = sendList_[std::size_t(currentPatch_ - 1)];
    label3_->setText(BulkSendLabel(*p));
    const uint32_t address = BulkSendAddress(sendFormat_, p->Bank(), p->Num());
    // The queue's running total before and after the patch brackets its messages. If it goes from
    // 500 to 520 the range is [500, 520), and the patch has arrived once the delivered total is
    // 520 or more.
    const uint64_t first = midi_.QueuedTotal();
    switch (sendFormat_) {
    case FormatGT3:
        midi_.SendGT3Patch(*p, address);
        break;
    case FormatGT5:
        midi_.SendGT5Patch(*p, address);
        break;
    case FormatGT6:
        midi_.SendGT6Patch(*p, address);
        break;
    default:
        break;
    }
    queued_.emplace_back(first, midi_.QueuedTotal());
    // QueueEmpty stops the timer before it comes here for the next patch.
    if (!timer2_->isActive()) timer2_->start();
}

// Drains are ignored when nothing is being sent or the last patch is already queued, so a later
// one cannot step past the end. With three patches, the first two drains queue patches 2 and 3 and
// the third sets finishing_.
void BulkSendForm::QueueEmpty() {
    if (!sending_ || finishing_) return;
    timer2_->stop();
    ++currentPatch_;
    if (currentPatch_ <= patchCount_) {
        SendCurrentPatch();
        return;
    }
    // The last message has left the queue; the output may hold it a while yet.
    currentPatch_ = patchCount_;
    finishing_ = true;
    timer2_->start();
    // The output may have passed everything on already; then Done need not wait for a tick.
    FinishWhenDelivered();
}

void BulkSendForm::FinishWhenDelivered() {
    // finishing_ is set only after a patch was queued, so queued_ has a last element here.
    if (finishing_ && midi_.DeliveredTotal() >= queued_.back().second) Done();
}

void BulkSendForm::Done() {
    sending_ = false;
    // Both flags must be set before ProgressTick below: a finishing_ still true would bring it
    // back into Done, and done_ makes it show 100%.
    finishing_ = false;
    done_ = true;
    if (TheSender == this) TheSender = nullptr;
    timer2_->stop();
    command1_->SetButtonText("Re-send");
    command2_->SetButtonText("Done");
    command1_->show();
    command2_->show();
    currentPatch_ = patchCount_;
    ProgressTick();
    label2_->setText("Done");
    label3_->clear();
}

void BulkSendForm::Stop(const QString& why, bool canResend) {
    if (TheSender == this) TheSender = nullptr;
    sending_ = false;
    finishing_ = false;
    timer2_->stop();
    command2_->SetButtonText("Done");
    command1_->SetButtonText("Re-send");
    command1_->setVisible(canResend);
    label2_->setText("Stopped");
    label2_->show();
    label3_->setText(why);
    // Without a set Start returns at once, so this dialog can send nothing more.
    if (!canResend) ownerForm_ = nullptr;
}

void BulkSendForm::Lost(const QString& why) {
    // Cleared before the tick, which could otherwise end in Done instead of reporting the loss.
    finishing_ = false;
    ProgressTick(); // what reached the unit
    const uint64_t delivered = midi_.DeliveredTotal();
    // Only patches delivered whole count. With five patches, three of them queued as [0, 20), [20,
    // 40) and [40, 60), and 45 delivered, 2 went and 3 did not; the last number includes those not
    // yet queued.
    const auto went = std::count_if(queued_.begin(), queued_.end(),
                                    [delivered](const auto& p) { return p.second <= delivered; });
    Stop(why, true);
    const QString count = QString("%1 of %2 patches went; %3 did not.")
                              .arg(went)
                              .arg(patchCount_)
                              .arg(patchCount_ - went);
    // Two lines, down to the edge of the white box.
    label3_->setGeometry(TwipsRect(1020, 1980, 3315, 390));
    // After Stop, which puts the reason alone into this label.
    label3_->setText(why + "\n" + count);
}

int BulkSendForm::SentMessages() const {
    if (done_) return totalMessages_;
    // Only this dialog's own messages count, once they have reached the unit: others
    // queued meanwhile go out in between.
    const uint64_t delivered = midi_.DeliveredTotal();
    int64_t sent = 0;
    // Each range adds the part of it already delivered. For [100, 120) and [130, 150) with 135
    // delivered that is 20 + 5 = 25; the ten messages between the ranges are not counted.
    for (const auto& [first, last] : queued_)
        sent += static_cast<int64_t>(std::clamp(delivered, first, last) - first);
    // Keeps the percentage within 0 to 100 even if the patches queued more messages than the block
    // tables give.
    return static_cast<int>(std::clamp<int64_t>(sent, 0, totalMessages_));
}

void BulkSendForm::ProgressTick() {
    // Zero until a list has been taken; the divisions below need a total.
    if (totalMessages_ == 0) return;
    const int sent = SentMessages();
    // Rounded down, so 59 of 60 shows 98% and 100% appears only when all have arrived.
    statusText_->setText(QString::number(sent * 100 / totalMessages_) + "%");
    // At 30 of 60 messages this is 2745 * 30 / 60 = 1372 twips, the half dropped.
    barTwips_ = static_cast<int>(std::lround(double{BarWidth} * sent)) / totalMessages_;
    bar_->setFixedWidth(std::max(1, TwipsToPixelsX(barTwips_)));
    FinishWhenDelivered();
}

QString BulkSendForm::StateText() const {
    // isHidden asks only whether the label itself was hidden; isVisible would also be false while
    // the dialog is not on screen.
    return label2_->isHidden() ? QString() : label2_->text();
}

// After a stop this is the reason, and after Done it is empty.
QString BulkSendForm::PatchText() const {
    return label3_->text();
}

QString BulkSendForm::ProgressText() const {
    return statusText_->text();
}

} // namespace rw
