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
    // Another file than the one known, reached through a link: a link put at the name, or
    // one that was made to lead elsewhere.
    const bool another = now.exists && (now.device != known.device || now.inode != known.inode);
    switch (ask(path, !now.exists, size > LargestBytes(DocumentKind::Set) ? size : 0,
                another ? LeadsTo(path) : std::string())) {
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

QString ChangedOnDiskQuestion(const QString& path, bool gone, uint64_t grownTo,
                              const QString& leadsTo) {
    const QFileInfo file(path);
    const QString title = file.fileName() + " in " + file.absolutePath();
    if (!leadsTo.isEmpty())
        return title + " now leads to another file than this window read or last saved: \"" +
               leadsTo +
               "\".\r\nSave Anyway writes this window's version over that file. Save As... "
               "saves it under another name. Cancel saves nothing.";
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

ChangedFileAnswer ChangedFileQuestion(const QString& path, bool gone, uint64_t grownTo,
                                      const QString& leadsTo) {
    switch (ShowMessage({ChangedOnDiskQuestion(path, gone, grownTo, leadsTo), MsgIcon::Question,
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
