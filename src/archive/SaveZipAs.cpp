/*
 * Asks for a target path, checks that the archive is still as listed, copies it there and returns
 * the path through both name parameters. Those parameters are assigned only at the end, so a
 * cancel, a refusal or a failed copy leaves the caller's names as they were. The chooser is one
 * static shared by all callers.
 */
#include "archive/SaveZipAs.h"

#include <QFile>
#include <QFileInfo>

#include "savetexts/WriteErrorTexts.h"
#include "shell/FileDialogs.h"
#include "shell/OpenWindows.h"
#include "shell/SaveFailedBox.h"

namespace rw {

namespace {

std::optional<QString> AskZipFileName(const QString& start) {
    QString name = start;
    QString title;
    int16_t type = SaveZipFile;
    if (!ShowFileDialog(name, title, type, true)) return {};
    return StripNul(name);
}

TextFileChooser& Chooser() {
    static TextFileChooser chooser = AskZipFileName;
    return chooser;
}

bool SameFile(const QString& a, const QString& b) {
    // canonicalFilePath resolves links and is empty for a path that doesn't exist, so a new target
    // never counts as the same file, not even against another missing one.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

void SetZipFileChooser(TextFileChooser chooser) {
    Chooser() = chooser ? std::move(chooser) : TextFileChooser(AskZipFileName);
}

bool SaveZipAs(const cUnzip& archive, QString& oldName, QString& newName, bool removeOld,
               const QWidget* saving) {
    const QString title = FileTitle(newName);
    const std::optional<QString> asked = Chooser()(newName);
    if (!asked) return false;
    const QString chosen = *asked;

    // A save under the old list would show entries the saved file does not hold.
    std::string why;
    if (!archive.StillAsListed(why)) {
        ShowSaveFailed(title + " has changed on disk since it was listed (" +
                       QString::fromStdString(why) +
                       "): it was not saved.\r\nClose this window and open the archive again.");
        return false;
    }
    if (!SameFile(oldName, chosen)) {
        if (!MayWriteOverShownFile(chosen, saving)) return false;
        // The same writer as a set's and a text's, with the same refusals and reasons.
        std::string error;
        if (!CopyFileSafely(archive.ListedFile(), QFile::encodeName(chosen).toStdString(), error)) {
            ShowSaveFailed(QString::fromLocal8Bit(error));
            return false;
        }
        // Only after the copy has succeeded: until then oldName may be the sole copy of a
        // download.
        if (removeOld) QFile::remove(oldName);
        LeaveFileTo(chosen, saving);
    }
    oldName = chosen;
    newName = chosen;
    return true;
}

} // namespace rw
