/*
 * Words the question about a file that is no longer as the window knew it, shows it in a box and
 * turns the button pressed into the caller's answer. The text is built apart from the box, and its
 * cases are tested in order: a link leading elsewhere, a file gone, a file changed.
 */
#include "shell/ChangedFileQuestion.h"

#include <QFileInfo>

#include "patchdata/DocumentFile.h"
#include "platform/MessageBox.h"

namespace rw {

QString ChangedOnDiskQuestion(const QString& path, bool gone, uint64_t grownTo,
                              const QString& leadsTo) {
    const QFileInfo file(path);
    // The folder is made absolute: "sets/live.syx" with /home as the current folder reads
    // "live.syx in /home/sets".
    const QString title = file.fileName() + " in " + file.absolutePath();
    // Tested first, so where leadsTo is given, gone and grownTo go unmentioned.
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
    // A grownTo of 0 means there is no size to name, and that sentence is left out.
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
    // Yes stands for Save Anyway here and No for Save As.
    switch (ShowMessage({ChangedOnDiskQuestion(path, gone, grownTo, leadsTo), MsgIcon::Question,
                         MsgButtons::SaveAnywaySaveAsCancel, 0})) {
    case MsgAnswer::Yes:
        return ChangedFileAnswer::SaveAnyway;
    case MsgAnswer::No:
        return ChangedFileAnswer::SaveAs;
    // Any other answer counts as Cancel, so an unexpected one cannot lead to a write.
    default:
        return ChangedFileAnswer::Cancel;
    }
}

} // namespace rw
