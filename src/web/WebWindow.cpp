/*
 * Keeps the program's single web window, made on first use and found again through a pointer that
 * clears itself when the window is deleted. The menu commands reach it once InstallWebWindow has
 * put their handlers into WebCommands.
 */
#include "web/WebWindow.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "shell/MDI.h"
#include "shell/WebCommands.h"
#include "shell/WindowLimits.h"
#include "web/WebForm.h"

namespace rw {

namespace {

constexpr int MinimumWidth = 8175, MinimumHeight = 5265;

QPointer<WebForm> TheWebWindow;

void Disconnect() {
    if (!TheWebWindow) return;
    TheWebWindow->StopConnection();
    // Events handled here may delete the window, hence the second check.
    QCoreApplication::processEvents();
    if (TheWebWindow) TheWebWindow->BreakConnection();
}

} // namespace

WebForm* WebWindow() {
    return TheWebWindow;
}

WebForm* OpenWebWindow(QMdiArea& area) {
    if (!TheWebWindow) {
        auto* form = new WebForm;
        QMdiSubWindow* child = area.addSubWindow(form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        HoldWindowLimits(*child, MinimumTwips(MinimumWidth, MinimumHeight));
        TheWebWindow = form;
    }
    // Once added to the area, the form's parent is its subwindow, and that is what must be shown
    // and activated.
    QWidget* frame = TheWebWindow->parentWidget() ? TheWebWindow->parentWidget() : TheWebWindow;
    frame->show();
    if (auto* child = qobject_cast<QMdiSubWindow*>(frame)) area.setActiveSubWindow(child);
    TheWebWindow->setFocus();
    return TheWebWindow;
}

void InstallWebWindow(QMdiArea* area) {
    WebCommands().Open = [area] {
        // Looked up at each call, so the main window may be made after installing.
        QMdiArea* target = area ? area : (MainWindow() ? MainWindow()->Area() : nullptr);
        if (target) OpenWebWindow(*target);
    };
    WebCommands().Disconnect = Disconnect;
}

} // namespace rw
