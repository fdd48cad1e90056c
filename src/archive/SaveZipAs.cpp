#include "archive/SaveZipAs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/MessageBox.h"
#include "shell/FileDialogs.h"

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
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The error text, or an empty one when the copy is in place.
QString Copy(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return source.errorString();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return target.errorString();
    char chunk[64 * 1024];
    qint64 got;
    while ((got = source.read(chunk, sizeof chunk)) > 0)
        if (target.write(chunk, got) != got) return target.errorString();
    if (got < 0) return source.errorString();
    if (!target.commit()) return target.errorString();
    return {};
}

} // namespace

void SetZipFileChooser(TextFileChooser chooser) {
    Chooser() = chooser ? std::move(chooser) : TextFileChooser(AskZipFileName);
}

bool SaveZipAs(QString& oldName, QString& newName, bool removeOld) {
    const std::optional<QString> asked = Chooser()(newName);
    if (!asked) return false;
    const QString chosen = *asked;

    if (!SameFile(oldName, chosen)) {
        const QString error = Copy(oldName, chosen);
        if (!error.isEmpty()) {
            ShowMessage(
                {"File save error\r\n" + error, MsgIcon::Exclamation, MsgButtons::Ok, 2011});
            return false;
        }
        if (removeOld) QFile::remove(oldName);
    }
    oldName = chosen;
    newName = chosen;
    return true;
}

} // namespace rw
