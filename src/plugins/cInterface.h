#pragma once
// The one callback object handed to every plug-in: value texts, values and messages to
// the unit, held output and pedal edit, and a scratch area kept across runs. Each
// member forwards to the part of the program that does the work.

#include <array>
#include <cstdint>

#include "plugins/PlugInApi.h"

namespace rw {

class MDI;
class MidiTransport;

constexpr int PlugInSysDataSize = 3420;

class cInterface : public QObject, public IPlugInInterface {
    Q_OBJECT
    Q_INTERFACES(rw::IPlugInInterface)
  public:
    // midi: where values and messages go; mainWindow: whose active child decides
    // whether pedal edit may change.
    cInterface(MDI& mainWindow, MidiTransport& midi);

    Text ValueText(int value, const QVariant& format = {}, const QVariant& model = {},
                   int code = 0) const override;
    void MIDISend(quint32 addr, qint16 data, int model) override;
    void MIDISendEx(quint32 addr, const QByteArray& data, int model) override;
    bool SetGTUpdate(bool on, int model) override;
    bool GTUpdate() const override;
    bool SetGTEdit(bool on, const QByteArray& patchData, int model) override;
    bool GTEdit() const override;
    int SysData(int i) const override;
    void SetSysData(int i, int b) override;

  private:
    MDI& mainWindow_;
    MidiTransport& midi_;
    std::array<uint8_t, PlugInSysDataSize> sysData_{};
};

} // namespace rw
