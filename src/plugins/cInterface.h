#pragma once
// The callback object handed to a plug-in run: value texts, values and messages to the
// unit, held output and pedal edit, and the scratch area that lasts across runs. Each
// member forwards to the part of the program that does the work, once it has checked
// that the unit can take what is sent and that no more than PlugInSendAheadMs of
// messages wait ahead of it; after End every call gets its "none" answer.

#include <array>
#include <cstdint>

#include "plugins/PlugInApi.h"

namespace rw {

class MDI;
class MidiTransport;

constexpr int PlugInSysDataSize = 3420;
using PlugInSysData = std::array<uint8_t, PlugInSysDataSize>;

class cInterface : public QObject, public IPlugInInterface {
    Q_OBJECT
    Q_INTERFACES(rw::IPlugInInterface)
  public:
    // midi: where values and messages go; mainWindow: whose active child decides
    // whether pedal edit may change; sysData: the scratch area, which outlives the run.
    cInterface(MDI& mainWindow, MidiTransport& midi, PlugInSysData& sysData);
    // The run is over.
    void End() { ended_ = true; }

    Text ValueText(int value, const QVariant& format = {}, const QVariant& model = {},
                   int code = 0) const override;
    bool MIDISend(quint32 addr, qint16 data, int model) override;
    bool MIDISendEx(quint32 addr, const QByteArray& data, int model) override;
    bool SetGTUpdate(bool on, int model) override;
    bool GTUpdate() const override;
    bool SetGTEdit(bool on, const QByteArray& patchData, int model) override;
    bool GTEdit() const override;
    int SysData(int i) const override;
    bool SetSysData(int i, int b) override;

  private:
    // Whether a message that takes sendUs to go out still fits within what a plug-in may
    // have waiting ahead of the user's next click.
    bool RoomFor(int64_t sendUs) const;

    MDI& mainWindow_;
    MidiTransport& midi_;
    PlugInSysData& sysData_;
    bool ended_ = false;
};

} // namespace rw
