#include "midi/BulkReceive.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace rw {

BulkReceive::BulkReceive(IScheduler& scheduler, IMidiHost& host, const MidiSettings& settings,
                         PortManager& ports)
    : host_(host), settings_(settings), ports_(ports) {
    watchTimer_ = scheduler.CreateTimer(BulkRxWatchMs, [this] { CheckBulkDumpEnd(); });
    ports_.AddInputUser(*this);
}

bool BulkReceive::Open() {
    if (!ports_.OpenInput()) return false;
    if (!session_) {
        if (!ownsBuffer_) ownsBuffer_ = host_.TakeFileBuffer();
        if (ownsBuffer_) session_.emplace(Session{settings_.MidiInPortID, {}});
    }
    if (session_) watchTimer_->Start();
    return true;
}

void BulkReceive::ReleaseBuffer() {
    if (!ownsBuffer_) return;
    ownsBuffer_ = false;
    host_.ReleaseFileBuffer();
}

void BulkReceive::End(bool openIt, bool closeDialog, bool cut) {
    watchTimer_->Stop();
    // The dialog ends with its session, whoever ends it; the dialog's own OK and Cancel
    // close it themselves.
    Bytes data = std::move(session_->data);
    session_.reset();
    if (closeDialog) host_.CloseBulkDumpDialog();
    // Told before what came opens, in the order it happened.
    if (cut) host_.BulkRxOverflow(BulkRxLimit);
    // Opening a document may show boxes that let MIDI input run: the receive is over
    // before that, so nothing lands in it any more.
    if (openIt && !data.empty()) {
        ownsBuffer_ = false;
        host_.OpenReceivedDump(std::move(data));
    } else {
        ReleaseBuffer();
    }
    if (!ports_.InputHeld()) ports_.CloseInput();
}

void BulkReceive::FinishBulkReceive() {
    if (session_) End(session_->count > 0, false);
}

void BulkReceive::CancelBulkReceive() {
    if (session_) End(false, false);
}

bool BulkReceive::OnAnotherPort() const {
    return session_ && session_->port != settings_.MidiInPortID;
}

void BulkReceive::EndWithWhatCame() {
    watchTimer_->Stop();
    if (session_) End(true, true);
}

void BulkReceive::InputOpening() {
    // A receive survives reopening the input on its own port; a move to another device
    // ends it with what has come so far, and its dialog with it.
    if (OnAnotherPort()) EndWithWhatCame();
}

void BulkReceive::InputClosed() {
    watchTimer_->Stop();
    if (session_) End(false, true);
}

void BulkReceive::MoveInput() {
    if (!ports_.Input().IsOpen()) {
        ports_.TryInput();
        return;
    }
    // An input open only for a receive on another device closes with that receive.
    if (OnAnotherPort() && !ports_.InputHeld()) {
        EndWithWhatCame();
        return;
    }
    if (!ports_.OpenInput()) ports_.CloseInput();
}

void BulkReceive::Received(const MidiMessage& m) {
    // Only a receive session takes data: the shared buffer may belong to someone else.
    if (m[0] != 0xF0 || !session_) return;
    // A real-time byte (F8h to FFh) may come between any two bytes of the message and
    // is none of its bytes.
    const auto realTime = [](uint8_t b) { return b >= 0xF8; };
    const auto own = std::size_t(std::count_if(m.begin(), m.end(), std::not_fn(realTime)));
    if (session_->data.size() + own > BulkRxLimit) {
        End(true, true, true);
        return;
    }
    std::remove_copy_if(m.begin(), m.end(), std::back_inserter(session_->data), realTime);
    session_->count = static_cast<uint32_t>(session_->data.size());
}

void BulkReceive::CheckBulkDumpEnd() {
    if (!session_) return;
    const uint32_t n = session_->count;
    const uint32_t growth = n - session_->lastCount;
    session_->lastCount = n;
    if (growth > 0) {
        host_.BulkRxStatus(n);
        session_->idleTicks = BulkRxQuietTicks;
    } else if (settings_.BulkRxMode && n != 0) {
        if (session_->idleTicks > 0) --session_->idleTicks;
        if (session_->idleTicks == 0) End(true, true);
    }
}

} // namespace rw
