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

constexpr int AboutHelpTopic = 2000;
constexpr int SelectPatchHelpTopic = 2013;
constexpr uint8_t NoPatchSelected = 255;

// One step of a run or a question: whatever the plug-in throws ends only that step.
template <class F> void Step(F f) {
    try {
        f();
    } catch (...) {
    }
}

// A text member, or fallback when it can't be read.
QString ReadText(const QObject& plugIn, const char* name, const QString& fallback) {
    QString text = fallback;
    Step([&] {
        if (const std::optional<QVariant> value = ReadMember(plugIn, name))
            text = value->toString();
    });
    return text;
}

// A fresh object of the plug-in when it is compatible, else none.
std::unique_ptr<QObject> CreateCompatible(const PlugInFile& file) {
    std::unique_ptr<QObject> plugIn = CreatePlugIn(file.path);
    if (!plugIn) return nullptr;
    const std::optional<int32_t> compatibility = ReadCompatibility(*plugIn);
    if (!compatibility || !IsCompatible(*compatibility)) return nullptr;
    return plugIn;
}

} // namespace

QPointF PlugInCentre(const QRect& twips) {
    return {double(twips.left() + twips.width() / 2), double(twips.top() + twips.height() / 2)};
}

PlugInHost::PlugInHost(MDI& mainWindow, MidiTransport& midi, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow), interface_(mainWindow, midi), pedals_(*this) {
    PlugIns().pedals = [this] { return PedalTarget(); };
    PlugIns().running = [this] { return running_ != nullptr; };
    connect(mainWindow.Menus().mnuToolsAbout, &QAction::triggered, this,
            &PlugInHost::mnuToolsAbout_Click);
}

PlugInHost::~PlugInHost() {
    PlugIns().pedals = nullptr;
    PlugIns().running = nullptr;
}

void PlugInHost::LoadPlugIns(const QString& folder) {
    names_ = FindPlugIns(folder);
    for (const PlugInFile& file : names_) {
        const std::unique_ptr<QObject> plugIn = CreateCompatible(file);
        if (plugIn) AddMenuItem(file, ReadText(*plugIn, "MenuEntry", file.baseName));
    }
}

void PlugInHost::AddMenuItem(const PlugInFile& file, const QString& caption) {
    MainMenus& menus = mainWindow_.Menus();
    auto* item = new QAction(caption, menus.mnuTools);
    item->setObjectName("mnuAddIn");
    item->setData(file.path);
    // As every plug-in item: usable only while a librarian window is the active child.
    item->setEnabled(ActiveLibrarian(mainWindow_) != nullptr);
    menus.mnuTools->insertAction(menus.mnuToolsSep, item);
    const int index = int(menus.mnuAddIn.size());
    menus.mnuAddIn.append(item);
    menus.mnuToolsSep->setVisible(true);
    connect(item, &QAction::triggered, this, [this, index] { mnuAddIn_Click(index); });
}

QString PlugInHost::AboutText() const {
    QString lines;
    for (const PlugInFile& file : names_) {
        const std::unique_ptr<QObject> plugIn = CreateCompatible(file);
        if (!plugIn) continue;
        const QString version = ReadText(*plugIn, "Version", "n/a");
        const QString about = ReadText(*plugIn, "About", file.baseName);
        lines += "\r\n" + about + ",  version " + version;
    }
    if (lines.isEmpty()) return "No compatible Plug-ins detected";
    return "The following compatible Plug-ins are installed:" + lines;
}

void PlugInHost::mnuToolsAbout_Click() {
    ShowMessage({AboutText(), MsgIcon::Information, MsgButtons::Ok, AboutHelpTopic});
}

void PlugInHost::mnuAddIn_Click(int index) {
    const QList<QAction*>& items = mainWindow_.Menus().mnuAddIn;
    if (running_ || index < 1 || index >= items.size()) return;
    running_ = CreatePlugIn(items[index]->data().toString());
    if (!running_) return;
    const std::optional<int32_t> compatibility = ReadCompatibility(*running_);
    if (compatibility && IsCompatible(*compatibility)) RunSteps();
    running_.reset();
    owner_.reset();
    target_ = nullptr;
}

void PlugInHost::RunSteps() {
    QObject& plugIn = *running_;
    target_ = ActiveLibrarian(mainWindow_);
    if (!target_ || target_->Data(0, -1) == NoPatchSelected) {
        ShowMessage({"Click on a patch to select it\r\nbefore running the plug-in",
                     MsgIcon::Information, MsgButtons::Ok, SelectPatchHelpTopic});
    } else {
        owner_ = std::make_unique<PlugInOwner>(target_);
        QObject* owner = owner_.get();
        QObject* callbacks = &interface_;
        const QPointF centre = PlugInCentre(PlaceInTwips(
            QRect(mainWindow_.pos(), mainWindow_.size()), TwipsPerPixelX(), TwipsPerPixelY()));
        const QString title = target_->Caption() + " > " + owner_->OriPatchNum();
        Step([&] { CallMember(plugIn, "Owner(QObject*)", owner); });
        Step([&] { CallMember(plugIn, "Interface(QObject*)", callbacks); });
        Step([&] { CallMember(plugIn, "Center(double,double)", centre.x(), centre.y()); });
        Step([&] { CallMember(plugIn, "Title(QString)", title); });
        Step([&] { CallMember(plugIn, "Setup()"); });
        Step([&] { CallMember(plugIn, "Quit()"); });
    }
    // The window may have closed while the plug-in's own window was up.
    if (!target_) return;
    Step([&] { target_->PlugInExiting(); });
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
    if (QObject* plugIn = host_.RunningPlugIn())
        Step([&] { CallMember(*plugIn, "EditValue(int)", int(value)); });
}

} // namespace rw
