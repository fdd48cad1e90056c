/*
 * Carries out one run of a plug-in, from the click on its Tools item to the return of the focus.
 * mnuAddIn_Click makes the object, checks its compatibility and hands over to RunSteps, which
 * takes the active librarian window, builds the owner and callback objects and calls the plug-in's
 * members in a fixed order. running_ marks the run: while it is set a second run is refused and
 * the pedal calls get through.
 */
#include "plugins/PlugInHost.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "librarian/SyxForm.h"
#include "platform/MessageBox.h"
#include "plugins/ActiveLibrarian.h"
#include "plugins/LateBound.h"
#include "plugins/PlugInLibrary.h"
#include "plugins/PlugInOwner.h"
#include "shell/MDI.h"
#include "shell/PlugInHooks.h"
#include "shell/ScreenTwips.h"
#include "shell/WindowPlace.h"

namespace rw {

namespace {

constexpr int SelectPatchHelpTopic = 2013;
constexpr uint8_t NoPatchSelected = 255;

} // namespace

// The halves are whole twips, the division being done before the conversion: left 100 and width
// 301 give 250, not 250.5.
QPointF PlugInCentre(const QRect& twips) {
    return {double(twips.left() + twips.width() / 2), double(twips.top() + twips.height() / 2)};
}

PlugInHost::PlugInHost(MDI& mainWindow, MidiTransport& midi, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow), midi_(midi), pedals_(*this) {
    PlugIns().pedals = [this] { return PedalTarget(); };
    PlugIns().running = [this] { return running_ != nullptr; };
    connect(mainWindow.Menus().mnuToolsAbout, &QAction::triggered, this,
            &PlugInHost::mnuToolsAbout_Click);
}

// Both hooks hold this, so they have to go before the host does.
PlugInHost::~PlugInHost() {
    PlugIns().pedals = nullptr;
    PlugIns().running = nullptr;
}

void PlugInHost::mnuAddIn_Click(int index) {
    const QList<QAction*>& items = mainWindow_.Menus().mnuAddIn;
    // Clicks can arrive during a run, as when Setup shows a window and runs an event loop;
    // running_ turns them away.
    if (running_ || index < 1 || index >= items.size()) return;
    running_ = CreatePlugIn(items[index]->data().toString());
    if (!running_) return;
    const std::optional<int32_t> compatibility = ReadCompatibility(*running_);
    if (compatibility && IsCompatible(*compatibility)) RunSteps();
    // The plug-in object is deleted before End, so its destructor runs while the owner and
    // callback objects are still open. If RunSteps made no pair, back() is that of an earlier run,
    // so End must bear being called twice.
    running_.reset();
    if (!owners_.empty()) owners_.back()->End();
    if (!callbacks_.empty()) callbacks_.back()->End();
    target_ = nullptr;
}

void PlugInHost::RunSteps() {
    QObject& plugIn = *running_;
    target_ = ActiveLibrarian(mainWindow_);
    if (!target_ || target_->Data(0, -1) == NoPatchSelected) {
        ShowMessage({"Click on a patch to select it\r\nbefore running the plug-in",
                     MsgIcon::Information, MsgButtons::Ok, SelectPatchHelpTopic});
    } else {
        // The vector holds pointers, so this reference stays good when owners_ grows.
        PlugInOwner& runOwner = *owners_.emplace_back(std::make_unique<PlugInOwner>(target_));
        QObject* owner = &runOwner;
        QObject* callbacks =
            callbacks_.emplace_back(std::make_unique<cInterface>(mainWindow_, midi_, sysData_))
                .get();
        const QPointF centre = PlugInCentre(PlaceInTwips(
            QRect(mainWindow_.pos(), mainWindow_.size()), TwipsPerPixelX(), TwipsPerPixelY()));
        const QString title = target_->Caption() + " > " + runOwner.OriPatchNum();
        // One Step a call: in a shared one, an exception from Setup would skip Quit.
        Step([&] { CallMember(plugIn, "Owner(QObject*)", owner); });
        Step([&] { CallMember(plugIn, "Interface(QObject*)", callbacks); });
        Step([&] { CallMember(plugIn, "Center(double,double)", centre.x(), centre.y()); });
        Step([&] { CallMember(plugIn, "Title(QString)", title); });
        Step([&] { CallMember(plugIn, "Setup()"); });
        Step([&] { CallMember(plugIn, "Quit()"); });
    }
    // The window may have closed while the plug-in's own window was up.
    if (!target_) return;
    // Also reached after the message above, when a window was active but had no patch selected.
    Step([&] { target_->PlugInExiting(); });
    // target_ is a QPointer and turns null when the window is deleted, so it is tested again after
    // the call.
    if (!target_) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(target_->parentWidget()))
        mainWindow_.Area()->setActiveSubWindow(frame);
    target_->setFocus();
}

void PlugInHost::PedalCalls::EditForwards() {
    if (QObject* plugIn = host_.RunningPlugIn())
        Step([&] { CallMember(*plugIn, "EditForwards()"); });
}

void PlugInHost::PedalCalls::EditBackwards() {
    if (QObject* plugIn = host_.RunningPlugIn())
        Step([&] { CallMember(*plugIn, "EditBackwards()"); });
}

void PlugInHost::PedalCalls::EditValue(uint8_t value) {
    // The cast makes the argument the int that the signature names.
    if (QObject* plugIn = host_.RunningPlugIn())
        Step([&] { CallMember(*plugIn, "EditValue(int)", int(value)); });
}

} // namespace rw
