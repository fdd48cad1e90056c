/*
 * Turns bare names into full paths, tests them, and saves text in a loop of choosing a name,
 * checking it and writing. The program folder and the name chooser each live in a function's
 * static that a setter can replace; an empty folder there means the application's own.
 * SaveTextFile gets its names through the chooser, so replacing it also replaces the dialog for
 * saves.
 */
#include "shell/PathHelpers.h"

#include <filesystem>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "patchdata/Cp1252.h"
#include "platform/NameBytes.h"
#include "shell/AskingWrite.h"
#include "shell/FileDialogs.h"

namespace rw {

namespace {

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

std::optional<QString> AskTextFileName(const QString& start) {
    QString name = start;
    QString title;
    int16_t type = SaveTextFileType;
    if (!ShowFileDialog(name, title, type, true)) return {};
    return name;
}

TextFileChooser& Chooser() {
    static TextFileChooser chooser = AskTextFileName;
    return chooser;
}

bool EndsWithLineEnd(const QString& text) {
    return text.endsWith('\n') || text.endsWith('\r');
}

} // namespace

QString ProgramFolder() {
    if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) {
    ProgramFolderOverride() = folder;
}

QString FullPath(const QString& name, const QString& folder) {
    if (folder.isEmpty() && name.contains('/')) return name;
    QString base = folder.isEmpty() ? ProgramFolder() : folder;
    if (!base.endsWith('/')) base += '/';
    return base + name;
}

bool FileExists(const QString& name, const QString& folder, int16_t attributes) {
    const QFileInfo info(FullPath(name, folder));
    if (!info.exists()) return false;
    // Tested before the folder case, so a hidden folder needs both flags, 2 | 16 = 18.
    if (info.isHidden() && !(attributes & FileAttrHidden)) return false;
    if (info.isDir()) return (attributes & FileAttrDirectory) != 0;
    return info.isFile();
}

QString FileTitle(const QString& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QString StripNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString AbsolutePath(const QString& name) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(NameBytes(name).toStdString(), ec);
    // Works on the text alone: "/w/a/../b" becomes "/w/b" even where a is a link to elsewhere.
    return ec ? name : NameFromBytes(path.lexically_normal().native());
}

void SetTextFileChooser(TextFileChooser chooser) {
    // An empty chooser puts the dialog back, since calling an empty std::function throws.
    Chooser() = chooser ? std::move(chooser) : TextFileChooser(AskTextFileName);
}

std::optional<QString> ChooseTextFile(const QString& start) {
    return Chooser()(start);
}

bool SaveTextFile(QString& fileName, const QString& text, bool saveAs, FileStamp* written,
                  const TextTargetCheck& mayWrite) {
    // The loop works on a copy, so fileName changes only after a completed write.
    QString target = fileName;
    // Empty text has no line end either, so it is saved as a lone CR LF.
    const QString whole = EndsWithLineEnd(text) ? text : text + "\r\n";
    const std::vector<uint8_t> bytes = Utf8ToCp1252(whole.toStdString());
    for (;;) {
        if (target.isEmpty() || saveAs) {
            const std::optional<QString> chosen = ChooseTextFile(target);
            if (!chosen) return false;
            target = *chosen;
        }
        if (mayWrite) {
            bool another = false;
            if (!mayWrite(target, another)) return false;
            // From here saveAs tells the next round whether to ask again; leaving it set after a
            // refusal stops the same name from coming straight back.
            saveAs = another;
            if (another) continue;
        }
        // The same writer as a patch set's: the old file stays until the new one is whole,
        // and a file this process may not write is refused.
        FileStamp stamp;
        switch (WriteAsking(QFile::encodeName(target).toStdString(), bytes, stamp)) {
        case WriteEnd::Written:
            fileName = target;
            if (written) *written = stamp;
            return true;
        case WriteEnd::SaveAs:
            saveAs = true;
            // Leaves only the switch; the loop then asks again, starting from the name just tried.
            break;
        case WriteEnd::Nothing:
            return false;
        }
    }
}

} // namespace rw
