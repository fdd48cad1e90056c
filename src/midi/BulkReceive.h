#pragma once
// The bulk receive: a session on the chosen input that takes the shared incoming-data
// buffer, collects every System Exclusive message from the unit (real-time bytes left
// out) up to a size bound, and ends by itself once the input has been quiet for ten
// watch ticks (with auto-detect on), at the dialog's OK or Cancel, or when its input goes;
// what came then opens as a new document.

#include <cstdint>
#include <memory>
#include <optional>

#include "midi/MidiHost.h"
#include "midi/MidiPorts.h"
#include "midi/MidiSettings.h"
#include "midi/PortManager.h"
#include "midi/Scheduler.h"
#include "patchdata/DataSetMessage.h"

namespace rw {

// A bulk receive grows its buffer up to this many bytes, then ends.
constexpr std::size_t BulkRxLimit = 16u * 1024u * 1024u;
// Quiet watch ticks that end a bulk dump.
constexpr uint8_t BulkRxQuietTicks = 10;
// How often the watch looks for data having come.
constexpr int BulkRxWatchMs = 125;

class BulkReceive : private IInputUser {
  public:
    BulkReceive(IScheduler& scheduler, IMidiHost& host, const MidiSettings& settings,
                PortManager& ports);
    BulkReceive(const BulkReceive&) = delete;
    BulkReceive& operator=(const BulkReceive&) = delete;

    // Opens the chosen input for a receive: one starts unless one runs (or the shared
    // buffer belongs to another owner), and its watch runs. False when the input did not
    // open. A receive that ends closes the input, unless pedal edit holds it.
    bool Open();
    // The watch's tick.
    void CheckBulkDumpEnd();
    uint32_t BulkRxCount() const { return session_ ? session_->count : 0; }
    bool BulkReceiving() const { return session_.has_value(); }
    // The bulk receive dialog's OK (opens what came, or cancels when nothing did) and
    // Cancel; the dialog closes itself.
    void FinishBulkReceive();
    void CancelBulkReceive();

    // After the port settings changed: the open input moves to its new device at once,
    // and a closed one is tried there. A receive on another device ends with what it has,
    // and its dialog with it; an input open only for it closes with it.
    void MoveInput();

  private:
    struct Session {
        int16_t port;
        Bytes data;
        uint32_t count = 0;
        uint32_t lastCount = 0;
        uint8_t idleTicks = 0;
    };

    // A System Exclusive message is kept while a receive runs; nothing else is.
    void Received(const MidiMessage& m) override;
    // Its input went away, or opens on another device: the receive ends with what came.
    // Its input closed: nothing can arrive any more, and the shared buffer is not left
    // claimed.
    void InputLost() override { EndWithWhatCame(); }
    void InputOpening() override;
    void InputClosed() override;
    // A receive runs on another input device than the chosen one.
    bool OnAnotherPort() const;
    void EndWithWhatCame();
    // cut: the receive passed its size bound, which is told first.
    void End(bool openIt, bool closeDialog, bool cut = false);
    void ReleaseBuffer();

    IMidiHost& host_;
    const MidiSettings& settings_;
    PortManager& ports_;
    std::unique_ptr<ITimer> watchTimer_;
    std::optional<Session> session_;
    bool ownsBuffer_ = false;
};

} // namespace rw
