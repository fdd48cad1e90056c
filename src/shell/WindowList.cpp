/*
 * Fills the Window menu from the area's visible document frames and activates the one that is
 * picked. The constructor connects the menu actions and the area's activation signal.
 * UpdateWindowMenu then refills forms_ and captions_, which share their index with the menu
 * entries, and a click finds its frame by that index. Each rebuild also connects the frames it
 * reaches, so a new title or a destroyed frame leads back to another rebuild.
 */
#include "shell/WindowList.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/DocumentWindow.h"
#include "shell/FileMenus.h"
#include "shell/MainMenus.h"
#include "shell/MoreWindowsForm.h"

namespace rw {

namespace {

// A caption shows as it is: an "&" in it marks no letter.
QString MenuText(const QString& caption) {
    return QString(caption).replace('&', "&&");
}

} // namespace

QList<QMdiSubWindow*> DocumentFrames(const QMdiArea& area) {
    QList<QMdiSubWindow*> frames;
    // Creation order keeps the entries in place when another window is activated. A frame without
    // a prefix is no document window and is left out.
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::CreationOrder))
        if (!frame->isHidden() && !WindowPrefix(*frame).isEmpty()) frames.append(frame);
    return frames;
}

QString WindowPrefix(const QMdiSubWindow& frame) {
    switch (FormKindOf(frame.widget())) {
    case FormKind::Librarian:
        return "syx : ";
    case FormKind::Text:
        return "txt : ";
    case FormKind::Web:
        return "web : ";
    case FormKind::Archive:
        return "zip : ";
    default:
        return {};
    }
}

WindowList::WindowList(QMdiArea& area, MainMenus& menus, QWidget& owner)
    : QObject(&owner), area_(area), menus_(menus), owner_(owner) {
    for (int n = 0; n < Entries; ++n)
        connect(menus_.mnuWinList[std::size_t(n)], &QAction::triggered, this,
                [this, n] { mnuWinList_Click(n); });
    connect(menus_.mnuWinMore, &QAction::triggered, this, &WindowList::mnuWinMore_Click);
    // Activation rebuilds the list; so does the final release of a window, once it has
    // left the workspace.
    connect(&area_, &QMdiArea::subWindowActivated, this, &WindowList::UpdateWindowMenu);
}

void WindowList::UpdateWindowMenu() {
    // Everything is cleared first, so entries past the new count stay hidden and hold no frame.
    for (int n = 0; n < Entries; ++n) {
        forms_[std::size_t(n)] = nullptr;
        captions_[std::size_t(n)].clear();
        menus_.mnuWinList[std::size_t(n)]->setVisible(false);
    }
    menus_.mnuWinSep->setVisible(false);
    menus_.mnuWinMore->setVisible(false);

    int n = 0;
    for (QMdiSubWindow* frame : DocumentFrames(area_)) {
        // destroyed is emitted while the frame is still being torn down, so the call is queued to
        // run after that. UniqueConnection keeps repeated rebuilds from connecting a frame twice.
        connect(frame, &QObject::destroyed, this, &WindowList::UpdateWindowMenu,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        // A caption that changes (a save under another name) shows in the menu at once.
        connect(frame, &QWidget::windowTitleChanged, this, &WindowList::UpdateWindowMenu,
                Qt::UniqueConnection);
        // At the ninth frame all eight entries are taken, and n would index past the arrays.
        if (n == Entries) {
            menus_.mnuWinMore->setVisible(true);
            break;
        }
        menus_.mnuWinSep->setVisible(true);
        QAction* entry = menus_.mnuWinList[std::size_t(n)];
        captions_[std::size_t(n)] = frame->windowTitle();
        forms_[std::size_t(n)] = frame;
        entry->setText(MenuText(frame->windowTitle()));
        entry->setChecked(frame == area_.currentSubWindow());
        entry->setVisible(true);
        ++n;
    }
}

void WindowList::UpdateWindowMenuChecks() {
    // An entry whose frame has been deleted reads as null and is passed over.
    for (int n = 0; n < Entries; ++n)
        if (QMdiSubWindow* frame = forms_[std::size_t(n)])
            menus_.mnuWinList[std::size_t(n)]->setChecked(frame == area_.currentSubWindow());
}

void WindowList::Focus(QMdiSubWindow* frame) {
    area_.setActiveSubWindow(frame);
    if (QWidget* window = frame->widget()) window->setFocus();
}

void WindowList::mnuWinList_Click(int index) {
    if (QMdiSubWindow* frame = Form(index)) Focus(frame);
    // Clicking a checkable action toggles its tick, even for the window already active, so the
    // ticks are set again from the area's current window.
    UpdateWindowMenuChecks();
}

void WindowList::mnuWinMore_Click() {
    MoreWindowsForm chooser(area_, &owner_);
    chooser.exec();
    // Zero or less counts as no choice: focus and ticks stay as they are.
    if (chooser.ChosenWindow() <= 0) return;
    if (QMdiSubWindow* frame = chooser.ChosenForm()) Focus(frame);
    UpdateWindowMenuChecks();
}

} // namespace rw
