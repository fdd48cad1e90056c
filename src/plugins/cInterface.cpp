/*
 * Checks what a running plug-in asks for, then hands it to the MIDI transport, the value text code
 * or the shared scratch array. Both sends test in the same order: the run still goes on, the data
 * and address are ones the unit takes, and RoomFor finds space for the message behind those
 * already waiting. A false from either send means nothing was handed to the transport.
 */
#include "plugins/cInterface.h"

#include <algorithm>
#include <optional>
#include <span>

#include "controls/LabelText.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "midi/Sendable.h"
#include "midi/WireTime.h"
#include "patchdata/ValueText.h"
#include "plugins/ActiveLibrarian.h"

namespace rw {

// The build stops here if the limit plug-ins are told and the one the program keeps ever part.
static_assert(MaxPlugInMessage == int(MaxDataSetData), "the plug-in header says the limit");

namespace {

constexpr int NoByte = 255;
constexpr int Max14Bit = 0x3FFF;

std::span<const uint8_t> BytesOf(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size())};
}

bool InSysData(int i) {
    return i >= 0 && i < PlugInSysDataSize;
}

// The data bytes the live sender makes of data (one, or two for the 14-bit form), or
// none when data is neither.
std::optional<std::size_t> LiveBytes(qint16 data) {
    if (data >= 0) return data <= 0x7F ? std::optional<std::size_t>(1) : std::nullopt;
    // The 14-bit form is the value minus 0x8000: -32768 carries 0 and -16385 carries 0x3FFF, both
    // two bytes. -1 would carry 0x7FFF, which is too large, so it gives none.
    return data + 0x8000 <= Max14Bit ? std::optional<std::size_t>(2) : std::nullopt;
}

} // namespace

cInterface::cInterface(MDI& mainWindow, MidiTransport& midi, PlugInSysData& sysData)
    : mainWindow_(mainWindow), midi_(midi), sysData_(sysData) {}

IPlugInInterface::Text cInterface::ValueText(int value, const QVariant& format,
                                             const QVariant& model, int code) const {
    if (ended_) return {};
    ValueTextContext context = LabelTextContext();
    context.valueSign = rw::ValueSign;
    std::optional<int32_t> posOrFormat;
    // A missing format stays distinct from format 0, whereas a missing model counts as 0.
    if (format.isValid()) posOrFormat = format.toInt();
    const int unit = model.isValid() ? model.toInt() : 0;
    // Starts as the caller's code, so that code comes back in the result unless ValueText writes
    // another through the pointer.
    int32_t applied = code;
    const std::string text = rw::ValueText(value, posOrFormat, unit, code, context, &applied);
    return {QString::fromStdString(text), applied};
}

bool cInterface::RoomFor(int64_t sendUs) const {
    // The limit is in milliseconds and the waits in microseconds; a message that fills the limit
    // exactly still fits.
    return midi_.WaitingUs() + sendUs <= int64_t{PlugInSendAheadMs} * 1000;
}

bool cInterface::MIDISend(quint32 addr, qint16 data, int model) {
    const std::optional<std::size_t> bytes = LiveBytes(data);
    if (ended_ || !bytes || !Sendable(addr, model, *bytes)) return false;
    // A live value goes at once, at the wire's pace.
    if (!RoomFor(WireTimeUs(*bytes + DataSetOverhead))) return false;
    midi_.SendLive(addr, data, int16_t(model));
    return true;
}

bool cInterface::MIDISendEx(quint32 addr, const QByteArray& data, int model) {
    const std::span<const uint8_t> bytes = BytesOf(data);
    if (ended_ || bytes.empty() || !Sendable(addr, model, bytes.size())) return false;
    if (!std::ranges::all_of(bytes, [](uint8_t b) { return b <= 0x7F; })) return false;
    if (!RoomFor(midi_.QueuedSendUs(bytes.size() + DataSetOverhead))) return false;
    // The two numbers are the first and last index, both included, hence the minus one; the empty
    // test above keeps the last from being -1.
    midi_.QueueDT1(addr, bytes, 0, int(bytes.size()) - 1, model);
    return true;
}

bool cInterface::SetGTUpdate(bool on, int model) {
    if (ended_) return false;
    midi_.SetGTUpdateMode(on, model);
    return on;
}

bool cInterface::GTUpdate() const {
    return !ended_ && midi_.GTUpdateMode();
}

bool cInterface::SetGTEdit(bool on, const QByteArray& patchData, int model) {
    if (ended_) return false;
    if (!ActiveLibrarian(mainWindow_) || on == midi_.GTEditMode()) return on;
    midi_.SetGTEditMode(on, BytesOf(patchData), model);
    return on;
}

bool cInterface::GTEdit() const {
    return !ended_ && midi_.GTEditMode();
}

int cInterface::SysData(int i) const {
    return !ended_ && InSysData(i) ? sysData_[std::size_t(i)] : NoByte;
}

bool cInterface::SetSysData(int i, int b) {
    // The scratch area takes whole bytes, not the 7 bits of a message, so a stored 255 reads back
    // the same as the "none" answer.
    if (ended_ || !InSysData(i) || b < 0 || b > 0xFF) return false;
    sysData_[std::size_t(i)] = uint8_t(b);
    return true;
}

} // namespace rw
