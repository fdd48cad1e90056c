#include "shell/ChangedFileQuestion.h"

#include <QFileInfo>

#include "platform/MessageBox.h"

namespace rw {

bool MayWriteOver(const std::string& path, const FileStamp& known, bool& saveAs,
                  const std::function<ChangedFileAnswer(const std::string& path, bool gone)>& ask) {
    const FileStamp now = ReadFileStamp(path);
    if (!ChangedSince(known, now)) return true;
    switch (ask(path, !now.exists)) {
    case ChangedFileAnswer::SaveAnyway:
        return true;
    case ChangedFileAnswer::SaveAs:
        saveAs = true;
        return true;
    case ChangedFileAnswer::Cancel:
        break;
    }
    return false;
}

QString ChangedOnDiskQuestion(const QString& path, bool gone) {
    const QFileInfo file(path);
    const QString title = file.fileName() + " in " + file.absolutePath();
    if (gone)
        return title +
               " is no longer there: it was moved or deleted since this window read or last "
               "saved it.\r\nSave Anyway writes it there again. Save As... saves it under "
               "another name. Cancel saves nothing.";
    return title +
           " has changed on disk since this window read or last saved it: another program "
           "wrote it.\r\nSave Anyway writes this window's version over it, and what the other "
           "program wrote is lost. Save As... saves it under another name. Cancel saves "
           "nothing.";
}

ChangedFileAnswer ChangedFileQuestion(const QString& path, bool gone) {
    switch (ShowMessage({ChangedOnDiskQuestion(path, gone), MsgIcon::Question,
                         MsgButtons::SaveAnywaySaveAsCancel, 0})) {
    case MsgAnswer::Yes:
        return ChangedFileAnswer::SaveAnyway;
    case MsgAnswer::No:
        return ChangedFileAnswer::SaveAs;
    default:
        return ChangedFileAnswer::Cancel;
    }
}

} // namespace rw
