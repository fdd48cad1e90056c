/*
 * Finds the documents in the main window's workspace and decides how each names its file.
 * UpdateCaptions has each document set its own caption; a document that asks CaptionTitle for it
 * is compared with the others in turn. CaptionKeeper starts this when windows come or go, but a
 * window whose file changes while it is open has to call UpdateCaptions itself.
 */
#include "shell/WindowCaptions.h"

#include <QChildEvent>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "filewriter/FileStamp.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"

namespace rw {

namespace {

QList<IDocumentWindow*> Documents() {
    QList<IDocumentWindow*> found;
    if (MDI* main = MainWindow())
        for (QMdiSubWindow* child : main->Area()->subWindowList())
            if (auto* document = dynamic_cast<IDocumentWindow*>(child->widget()))
                found.append(document);
    return found;
}

bool SharesItsName(const QString& diskFile, const QWidget* self) {
    const QString title = FileTitle(diskFile);
    for (const IDocumentWindow* other : Documents()) {
        const QString theirs = other->DiskFile();
        // The document interface is not a QWidget, so a cross cast is needed to recognise self.
        if (dynamic_cast<const QWidget*>(other) == self || theirs.isEmpty() ||
            FileTitle(theirs) != title)
            continue;
        // Two windows on the same file don't count, as naming the folder would not tell them
        // apart.
        if (!SameFile(NameBytes(theirs).toStdString(), NameBytes(diskFile).toStdString()))
            return true;
    }
    return false;
}

// Windows come into the workspace's viewport and leave it as its children; the captions
// follow once the workspace has taken the change in.
class CaptionKeeper : public QObject {
  public:
    explicit CaptionKeeper(QMdiArea& area) : QObject(&area) {
        area.viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
            QTimer::singleShot(0, this, [] { UpdateCaptions(); });
        // The event is only observed and goes on to the viewport.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString CaptionTitle(const QString& name, const QString& diskFile, const QWidget* self) {
    const QString title = FileTitle(name);
    if (diskFile.isEmpty() || !SharesItsName(diskFile, self)) return title;
    return title + " in " + QFileInfo(diskFile).absolutePath();
}

void UpdateCaptions() {
    for (IDocumentWindow* document : Documents()) document->UpdateCaption();
}

void KeepCaptionsApart(QMdiArea& area) {
    new CaptionKeeper(area);
}

} // namespace rw
