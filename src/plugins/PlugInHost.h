#pragma once
// The plug-in host: finds the plug-ins once, gives each compatible one an item at the
// top of the Tools menu, lists them in About PlugIns, and runs one on the active
// librarian window's selected patch with the callback object. While a run is under
// way the unit's pedals in pedal edit drive the plug-in.

#include <chrono>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include "librarian/SyxForm.h"
#include "midi/MidiHost.h"
#include "plugins/PassedOver.h"
#include "plugins/PlugInDiscovery.h"
#include "plugins/StartupCheck.h"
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
    // one, captioned with its MenuEntry (and its file name where another has the same
    // text), and the separator under them shown. The questions to each plug-in are
    // under the start-up check (its files in the folder above folder, with checkLimit):
    // the plug-in an earlier launch stopped or hung at is said and passed over.
    void LoadPlugIns(const QString& folder,
                     std::chrono::milliseconds checkLimit = StartupCheck::DefaultLimit);
    const std::vector<PlugInFile>& PlugInNames() const { return names_; }

    // Tools > About PlugIns: the text, and the box that shows it. With plug-ins passed
    // over for a stop or a hang, the box asks whether to look at them again.
    QString AboutText() const;
    void mnuToolsAbout_Click();

    // Runs the plug-in of Tools item index (1 upwards). Nothing while a run is under way.
    void mnuAddIn_Click(int index);

    QObject* RunningPlugIn() const { return running_.get(); }
    SyxForm* PlugInTarget() const { return target_; }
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
    MidiTransport& midi_;
    PlugInSysData sysData_{};
    std::vector<PlugInFile> names_;
    // Every file passed over for a fault, with the reason; a plug-in that answers it
    // is not compatible is not one.
    std::vector<PassedOverEntry> passed_;
    std::unique_ptr<PassedOverList> list_;
    QStringList sharedCaptions_; // paths of the plug-ins whose menu text another has too
    // The owner and callback object of each run: a plug-in may keep them past its run,
    // so they live as long as the host and refuse calls once their run has ended.
    std::vector<std::unique_ptr<PlugInOwner>> owners_;
    std::vector<std::unique_ptr<cInterface>> callbacks_;
    std::unique_ptr<QObject> running_;
    QPointer<SyxForm> target_;
    PedalCalls pedals_;
};

} // namespace rw
