#pragma once
// The plug-in host: finds the plug-ins once, gives each compatible one an item at the
// top of the Tools menu, lists them in About PlugIns, and runs one on the active
// librarian window's selected patch with the callback object. While a run is under
// way the unit's pedals in pedal edit drive the plug-in.

#include <memory>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include "librarian/SyxForm.h"
#include "midi/MidiHost.h"
#include "plugins/PlugInDiscovery.h"
#include "plugins/cInterface.h"

namespace rw {

class MDI;
class MidiTransport;
class PlugInOwner;

// The point a run tells the plug-in as the main window's centre: Left + Width \ 2 and
// Top + Height \ 2 of its place in twips.
QPointF PlugInCentre(const QRect& twips);

class PlugInHost : public QObject {
    Q_OBJECT
  public:
    // Runs against mainWindow's active child and menus, sending through midi. While it
    // exists it is the main window's plug-in host for the pedals and the close.
    PlugInHost(MDI& mainWindow, MidiTransport& midi, QObject* parent = nullptr);
    ~PlugInHost() override;

    // Once: every plug-in of folder into PlugInNames; one Tools item per compatible
    // one, captioned with its MenuEntry, and the separator under them shown.
    void LoadPlugIns(const QString& folder);
    const std::vector<PlugInFile>& PlugInNames() const { return names_; }

    // Tools > About PlugIns: the text, and the box that shows it.
    QString AboutText() const;
    void mnuToolsAbout_Click();

    // Runs the plug-in of Tools item index (1 upwards). Nothing while a run is under way.
    void mnuAddIn_Click(int index);

    QObject* RunningPlugIn() const { return running_.get(); }
    SyxForm* PlugInTarget() const { return target_; }
    cInterface& PlugInInterface() { return interface_; }
    // The running plug-in's pedal calls; none outside a run.
    IPedalTarget* PedalTarget() { return running_ ? &pedals_ : nullptr; }

  private:
    // Calls the running plug-in's pedal members by name; an exception it throws ends
    // there.
    class PedalCalls : public IPedalTarget {
      public:
        explicit PedalCalls(PlugInHost& host) : host_(host) {}
        void EditForwards() override;
        void EditBackwards() override;
        void EditValue(uint8_t value) override;

      private:
        PlugInHost& host_;
    };

    void AddMenuItem(const PlugInFile& file, const QString& caption);
    void RunSteps();

    MDI& mainWindow_;
    cInterface interface_;
    std::vector<PlugInFile> names_;
    std::unique_ptr<PlugInOwner> owner_;
    std::unique_ptr<QObject> running_;
    QPointer<SyxForm> target_;
    PedalCalls pedals_;
};

} // namespace rw
