/*
 * Finds the main window's document windows that show a given disk file, and acts on what it finds.
 * One search, WindowsShowing, serves the three public functions and walks the open windows afresh
 * on each call, so nothing has to be kept up to date as windows open and close. A save calls
 * MayWriteOverShownFile before it writes and LeaveFileTo afterwards, both with the saving window,
 * which the search passes over.
 */
#include "shell/OpenWindows.h"

#include <QFileInfo>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "filewriter/FileStamp.h"
#include "platform/MessageBox.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"

namespace rw {

namespace {

// The main window's document windows but saving that show the file at fileName.
QList<QMdiSubWindow*> WindowsShowing(const QString& fileName, const QWidget* saving) {
    QList<QMdiSubWindow*> found;
    MDI* main = MainWindow();
    if (!main) return found;
    const std::string wanted = NameBytes(fileName).toStdString();
    for (QMdiSubWindow* child : main->Area()->subWindowList()) {
        const auto* document = dynamic_cast<const IDocumentWindow*>(child->widget());
        // A child that is no document window gives null from the cast. With a null saving, no
        // document is left out.
        if (!document || child->widget() == saving) continue;
        const QString shown = document->DiskFile();
        // A document with no file on disk has an empty name and matches nothing.
        if (!shown.isEmpty() && SameFile(NameBytes(shown).toStdString(), wanted))
            found.append(child);
    }
    return found;
}

} // namespace

bool ShowWindowOf(const QString& fileName) {
    const QList<QMdiSubWindow*> found = WindowsShowing(fileName, nullptr);
    if (found.isEmpty()) return false;
    QMdiSubWindow* child = found.first();
    if (child->isMinimized()) child->showNormal();
    // MainWindow() can't be null here: without it the search finds nothing.
    MainWindow()->Area()->setActiveSubWindow(child);
    return true;
}

bool MayWriteOverShownFile(const QString& path, const QWidget* saving) {
    const QList<QMdiSubWindow*> found = WindowsShowing(path, saving);
    if (found.isEmpty()) return true;
    const QFileInfo file(path);
    const QString other = "\"" + found.first()->windowTitle() + "\"";
    return ShowMessage({file.fileName() + " in " + file.absolutePath() + " is open in the window " +
                            other +
                            ".\r\nSave over it all the same? The file then holds what this "
                            "window shows, and " +
                            other +
                            " keeps what it shows as unsaved, with no file of its own.\r\nNo "
                            "saves nothing.",
                        MsgIcon::Question, MsgButtons::YesNoDefaultNo, 0}) == MsgAnswer::Yes;
}

void LeaveFileTo(const QString& path, const QWidget* saving) {
    // The list is complete before the first window lets go, so the changes don't disturb the
    // search.
    for (QMdiSubWindow* child : WindowsShowing(path, saving))
        if (auto* document = dynamic_cast<IDocumentWindow*>(child->widget()))
            document->LetGoOfFile();
}

} // namespace rw
