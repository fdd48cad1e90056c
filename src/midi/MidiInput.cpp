// Input: the bulk receive with its quiet-tick watch, and pedal edit.

#include "midi/MidiTransport.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace rw {
namespace {

constexpr uint8_t PedalStepForwards = 255;
constexpr uint8_t CtlPressed = 127;

} // namespace

void MidiTransport::StartBulkReceive() {
    if (!ownsBuffer_) ownsBuffer_ = host_.TakeFileBuffer();
    if (ownsBuffer_) bulk_.emplace(BulkReceive{settings_.MidiInPortID, {}});
}

void MidiTransport::ReleaseBuffer() {
    if (!ownsBuffer_) return;
    ownsBuffer_ = false;
    host_.ReleaseFileBuffer();
}

void MidiTransport::EndBulkReceive(bool openIt, bool closeDialog, bool cut) {
    endInTimer_->Stop();
    // The dialog ends with its session, whoever ends it; the dialog's own OK and Cancel
    // close it themselves.
    Bytes data = std::move(bulk_->data);
    bulk_.reset();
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
    if (!gtEditMode_) CloseMidiIn();
}

void MidiTransport::FinishBulkReceive() {
    if (bulk_) EndBulkReceive(bulk_->count > 0, false);
}

void MidiTransport::CancelBulkReceive() {
    if (bulk_) EndBulkReceive(false, false);
}

void MidiTransport::ProcessMidiInput() {
    MidiMessage m;
    while (in_.PopMessage(m)) {
        if (m.empty()) continue;
        if (m[0] == 0xF0)
            ReceiveSysEx(m);
        else if (m[0] == 0xB0 && m.size() >= 3)
            PedalControlChange(m[1], m[2]);
    }
}

void MidiTransport::ReceiveSysEx(const MidiMessage& m) {
    // Only a receive session takes data: the shared buffer may belong to someone else.
    if (!bulk_) return;
    // A real-time byte (F8h to FFh) may come between any two bytes of the message and
    // is none of its bytes.
    const auto realTime = [](uint8_t b) { return b >= 0xF8; };
    const auto own = std::size_t(std::count_if(m.begin(), m.end(), std::not_fn(realTime)));
    if (bulk_->data.size() + own > BulkRxLimit) {
        EndBulkReceive(true, true, true);
        return;
    }
    std::remove_copy_if(m.begin(), m.end(), std::back_inserter(bulk_->data), realTime);
    bulk_->count = static_cast<uint32_t>(bulk_->data.size());
}

void MidiTransport::CheckBulkDumpEnd() {
    if (!bulk_) return;
    const uint32_t n = bulk_->count;
    const uint32_t growth = n - bulk_->lastCount;
    bulk_->lastCount = n;
    if (growth > 0) {
        host_.BulkRxStatus(n);
        bulk_->idleTicks = BulkRxQuietTicks;
    } else if (settings_.BulkRxMode && n != 0) {
        if (bulk_->idleTicks > 0) --bulk_->idleTicks;
        if (bulk_->idleTicks == 0) EndBulkReceive(true, true);
    }
}

void MidiTransport::PedalControlChange(uint8_t controller, uint8_t value) {
    if (!gtEditMode_ || host_.PedalTarget() == nullptr) return;
    if (controller == settings_.PDLCC) {
        pedalEditValue_ = value;
        gtEditTimer_->Start();
    } else if (controller == settings_.CTLCC) {
        if (value == CtlPressed) {
            ctlTimer_->Start();
        } else if (ctlArmed_) {
            ctlTimer_->Stop();
            pedalEditValue_ = PedalStepForwards;
            gtEditTimer_->Start();
        }
        ctlArmed_ = true;
    }
}

void MidiTransport::DeliverPedalValue() {
    gtEditTimer_->Stop();
    IPedalTarget* target = host_.PedalTarget();
    if (target == nullptr) return;
    if (pedalEditValue_ == PedalStepForwards)
        target->EditForwards();
    else
        target->EditValue(pedalEditValue_);
}

void MidiTransport::LongCtlPress() {
    ctlTimer_->Stop();
    ctlArmed_ = false;
    if (IPedalTarget* target = host_.PedalTarget()) target->EditBackwards();
}

void MidiTransport::SetGTEditMode(bool& on, std::span<const uint8_t> patchData, int model) {
    // The shared buffer follows the receive session alone: pedal edit collects nothing,
    // and a bulk receive under way keeps its data, its buffer and its watch.
    if (on) {
        on = OpenInputPort();
        if (on) {
            SwitchOffPedalAssigns(model);
            ctlArmed_ = true;
        }
    } else {
        RestorePedalAssigns(patchData, model);
        if (!bulk_) CloseMidiIn();
    }
    gtEditMode_ = on;
}

void MidiTransport::SetGTUpdateMode(bool& on, int /*model*/) {
    if (on) {
        on = OpenOutputPort(false);
        // Held open means no close pending from an earlier drain either.
        if (on) endOutTimer_->Stop();
        gtUpdateMode_ = on;
    } else {
        endOutTimer_->Start();
        gtUpdateMode_ = false;
    }
}

} // namespace rw
