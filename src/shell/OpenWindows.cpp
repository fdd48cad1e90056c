#include "shell/OpenWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "filewriter/FileStamp.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"

namespace rw {

bool ShowWindowOf(const QString& fileName) {
    MDI* main = MainWindow();
    if (!main) return false;
    const std::string wanted = NameBytes(fileName).toStdString();
    for (QMdiSubWindow* child : main->Area()->subWindowList()) {
        const auto* document = dynamic_cast<const IDocumentWindow*>(child->widget());
        if (!document) continue;
        const QString shown = document->DiskFile();
        if (shown.isEmpty() || !SameFile(NameBytes(shown).toStdString(), wanted)) continue;
        if (child->isMinimized()) child->showNormal();
        main->Area()->setActiveSubWindow(child);
        return true;
    }
    return false;
}

} // namespace rw
