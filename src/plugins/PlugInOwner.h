#pragma once
// What a plug-in gets as its owner: the librarian window's public members, through a
// guarded pointer, since the window can close while the plug-in's own window is up.
// Once the window is gone or the run has ended, reads give what an empty set gives and
// writes do nothing. Writes take only the 7-bit bytes a set holds.

#include <QPointer>

#include "librarian/SyxForm.h"
#include "plugins/PlugInApi.h"

namespace rw {

class PlugInOwner : public QObject, public IPlugInOwner {
    Q_OBJECT
    Q_INTERFACES(rw::IPlugInOwner)
  public:
    explicit PlugInOwner(SyxForm* window);
    // The run is over: from now on every call gets its "none" answer.
    void End() { window_ = nullptr; }

    int Data(int i, int j = -1) const override;
    bool SetData(int i, int j, int b) override;
    bool SaveStatus() const override;
    void SetSaveStatus(bool shown) override;
    int PatchFormat() const override;
    int SysData(int i) const override;
    bool SetSysData(int i, int b) override;
    QVariant SysInfo(int i) const override;
    void ReSendData() override;
    bool IsVisible(int i) const override;
    int PatchNumber() const override;
    void SetPatchNumber(int i) override;
    QByteArray OnePatch(int i) const override;
    QString FileName() const override;
    bool SaveFile(bool saveAs) override;
    void TransmitFile() override;
    void ConvertTo(int fmt) override;
    QString Caption() const override;
    QString OriPatchNum() const override;

  private:
    QPointer<SyxForm> window_;
};

} // namespace rw
