#include "shell/ChangedFileQuestion.h"

#include <algorithm>

#include <QFileInfo>

#include "patchdata/DocumentFile.h"
#include "platform/MessageBox.h"

namespace rw {

bool MayWriteOver(const std::string& path, const FileStamp& known, bool& saveAs,
                  const ChangedFileAsk& ask) {
    const FileStamp now = ReadFileStamp(path);
    if (!ChangedSince(known, now)) return true;
    // Sets and texts are read under the same cap.
    const uint64_t size = uint64_t(std::max<int64_t>(now.size, 0));
    switch (ask(path, !now.exists, size > LargestBytes(DocumentKind::Set) ? size : 0)) {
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

QString ChangedOnDiskQuestion(const QString& path, bool gone, uint64_t grownTo) {
    const QFileInfo file(path);
    const QString title = file.fileName() + " in " + file.absolutePath();
    if (gone)
        return title +
               " is no longer there: it was moved or deleted since this window read or last "
               "saved it.\r\nSave Anyway writes it there again. Save As... saves it under "
               "another name. Cancel saves nothing.";
    return title +
           " has changed on disk since this window read or last saved it: another program "
           "wrote it." +
           (grownTo ? " It is now " + QString::fromStdString(SizeInWords(grownTo)) +
                          ", more than any file this program opens, and Save Anyway may first "
                          "keep a copy of all of it."
                    : QString()) +
           "\r\nSave Anyway writes this window's version over it, and what the other "
           "program wrote is lost. Save As... saves it under another name. Cancel saves "
           "nothing.";
}

ChangedFileAnswer ChangedFileQuestion(const QString& path, bool gone, uint64_t grownTo) {
    switch (ShowMessage({ChangedOnDiskQuestion(path, gone, grownTo), MsgIcon::Question,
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
