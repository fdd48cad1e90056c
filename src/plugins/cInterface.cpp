#include "plugins/cInterface.h"

#include <span>

#include "controls/LabelText.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "patchdata/ValueText.h"
#include "plugins/ActiveLibrarian.h"

namespace rw {

namespace {

std::span<const uint8_t> BytesOf(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size())};
}

bool InSysData(int i) {
    return i >= 0 && i < PlugInSysDataSize;
}

} // namespace

cInterface::cInterface(MDI& mainWindow, MidiTransport& midi)
    : mainWindow_(mainWindow), midi_(midi) {}

IPlugInInterface::Text cInterface::ValueText(int value, const QVariant& format,
                                             const QVariant& model, int code) const {
    ValueTextContext context = LabelTextContext();
    context.valueSign = rw::ValueSign;
    std::optional<int32_t> posOrFormat;
    if (format.isValid()) posOrFormat = format.toInt();
    const int unit = model.isValid() ? model.toInt() : 0;
    int32_t applied = code;
    const std::string text = rw::ValueText(value, posOrFormat, unit, code, context, &applied);
    return {QString::fromStdString(text), applied};
}

void cInterface::MIDISend(quint32 addr, qint16 data, int model) {
    midi_.SendLive(addr, data, int16_t(model));
}

void cInterface::MIDISendEx(quint32 addr, const QByteArray& data, int model) {
    if (data.isEmpty()) return;
    midi_.QueueDT1(addr, BytesOf(data), 0, int(data.size()) - 1, model);
}

bool cInterface::SetGTUpdate(bool on, int model) {
    midi_.SetGTUpdateMode(on, model);
    return on;
}

bool cInterface::GTUpdate() const {
    return midi_.GTUpdateMode();
}

bool cInterface::SetGTEdit(bool on, const QByteArray& patchData, int model) {
    if (!ActiveLibrarian(mainWindow_) || on == midi_.GTEditMode()) return on;
    midi_.SetGTEditMode(on, BytesOf(patchData), model);
    return on;
}

bool cInterface::GTEdit() const {
    return midi_.GTEditMode();
}

int cInterface::SysData(int i) const {
    return InSysData(i) ? sysData_[std::size_t(i)] : 255;
}

void cInterface::SetSysData(int i, int b) {
    if (InSysData(i)) sysData_[std::size_t(i)] = uint8_t(b & 0xFF);
}

} // namespace rw
