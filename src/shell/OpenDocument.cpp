#include "shell/OpenDocument.h"

#include <cstring>

#include <QFile>
#include <QTemporaryFile>

#include "filewriter/Backups.h"
#include "patchdata/DocumentFile.h"
#include "platform/MessageBox.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/OpenWindows.h"
#include "shell/PathHelpers.h"
#include "shell/SyxForms.h"
#include "shell/TemporaryArchives.h"

namespace rw {

DocumentWindowMakers& DocumentWindows() {
    static DocumentWindowMakers makers;
    return makers;
}

namespace {

// Gives the buffer back once this call is done with it, on every code path out.
class BufferRelease {
  public:
    ~BufferRelease() {
        if (armed_) ReleaseFileBuffer();
    }
    void Arm() { armed_ = true; }

  private:
    bool armed_ = false;
};

bool HasMaker(int16_t type) {
    const DocumentWindowMakers& m = DocumentWindows();
    switch (type) {
    case DocumentSyx:
        return bool(m.Syx);
    case DocumentZip:
        return bool(m.Zip);
    case DocumentText:
        return bool(m.Text);
    default:
        return false;
    }
}

// True when the buffer is free to read into; False after Cancel.
bool WaitForIdleBuffer() {
    const Message busy{"System is busy, try opening file again?", MsgIcon::Question,
                       MsgButtons::RetryCancel, 2012};
    bool cancelled = false;
    // The box lets other owners run; the state is tested again after every answer.
    while (BufferState != BufferIdle) {
        if (cancelled) return false;
        cancelled = ShowMessage(busy) == MsgAnswer::Cancel;
    }
    return !cancelled;
}

std::string Named(const QString& fileName, const std::string& why) {
    return fileName.isEmpty() ? why : (fileName + ": ").toStdString() + why;
}

std::string NativePath(const QString& fileName) {
    return NameBytes(fileName).toStdString();
}

DocumentKind KindOf(int16_t type) {
    switch (type) {
    case DocumentZip:
        return DocumentKind::Archive;
    case DocumentText:
        return DocumentKind::Text;
    default:
        return DocumentKind::Set;
    }
}

// The file must be a regular one of a size the kind allows; it is read whole into the
// buffer only then, so nothing is allocated for what can't be a document.
void ReadIntoBuffer(const QString& fileName, int16_t type, BufferRelease& release) {
    DocumentFile file = ReadDocumentFile(NativePath(fileName), KindOf(type));
    if (!file.ok) throw DocumentError(Named(fileName, file.error));
    FileBuffer = std::move(file.bytes);
    FileBufferStamp = file.stamp;
    BufferState = BufferFileRead;
    release.Arm();
}

QString WriteTemporaryArchive() {
    QTemporaryFile file(TemporaryArchiveTemplate());
    file.setAutoRemove(false);
    const auto size = qint64(FileBuffer.size());
    if (!file.open() ||
        file.write(reinterpret_cast<const char*>(FileBuffer.data()), size) != size ||
        !file.flush()) {
        if (!file.fileName().isEmpty()) file.remove();
        throw DocumentError(
            ("Unable to make a temporary copy of the archive: " + file.errorString())
                .toStdString());
    }
    return file.fileName();
}

constexpr int UnknownTypeTopic = 2014, FileOpenErrorTopic = 2008;

void ReportUnknownType() {
    ShowMessage({"Unknown file type.\r\nUnable to open the file.", MsgIcon::Exclamation,
                 MsgButtons::Ok, UnknownTypeTopic});
}

// A zip archive taken for a set (in the Open dialog its first type reads any file as
// one) is said to be one, with the way to open it.
void ReportArchiveTakenForSet(const QString& fileName, bool inMemory) {
    const QString what = FileTitle(fileName) + " is a zip archive, not a patch set";
    ShowMessage({inMemory ? what + ": it was not opened."
                          : what + ".\r\nTo open it as an archive, choose \"Zip Files (*.zip)\" "
                                   "as the type of file in the Open dialog.",
                 MsgIcon::Exclamation, MsgButtons::Ok, 2014});
}

// An archive on disk is read in place by its window, so it must be one the window can
// open without waiting; one in memory is put in a temporary file first.
void OpenArchive(const QString& fileName, bool alreadyInMemory) {
    if (!alreadyInMemory) {
        const DocumentFile file = CheckDocumentFile(NativePath(fileName), DocumentKind::Archive);
        if (!file.ok) throw DocumentError(Named(fileName, file.error));
        DocumentWindows().Zip(fileName, QString());
        return;
    }
    const QString tempPath = WriteTemporaryArchive();
    ReleaseFileBuffer();
    DocumentWindows().Zip(fileName, tempPath);
}

// A copy of an archive for its window to read (and remove once closed) as it does a
// download, so that the backup stays as it is.
QString TemporaryCopyOf(const QString& from) {
    QFile source(from);
    QTemporaryFile file(TemporaryArchiveTemplate());
    file.setAutoRemove(false);
    bool ok = source.open(QIODevice::ReadOnly) && file.open();
    while (ok && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        ok = !chunk.isEmpty() && file.write(chunk) == chunk.size();
    }
    if (!ok || !file.flush()) {
        if (!file.fileName().isEmpty()) file.remove();
        throw DocumentError(("Unable to make a temporary copy of the archive: " +
                             (source.error() != QFile::NoError ? source : file).errorString())
                                .toStdString());
    }
    return file.fileName();
}

// The backup of the old content, in a window of its own that holds it as a download is
// held, so that a save asks where and the backup stays as it is. The window is named by
// the file, so that Save As proposes the file's own name and folder.
void OpenBackup(const QString& fileName, const QString& copy, int16_t fileType,
                BufferRelease& release) {
    if (fileType == DocumentZip) return DocumentWindows().Zip(fileName, TemporaryCopyOf(copy));
    if (!WaitForIdleBuffer()) return;
    ReadIntoBuffer(copy, fileType, release);
    if (fileType == DocumentSyx)
        DocumentWindows().Syx(NextSyxKey(), fileName, &FileBuffer, true, false);
    else
        DocumentWindows().Text(fileName, FileBuffer, true);
}

// Where the backup was found in a folder that is no longer private, the user is told,
// as new backups are no longer put there.
std::string OpenFolderText(const Backup& backup) {
    if (backup.openAt.empty()) return {};
    return "\r\nThe kept content was found in a folder others may change (" + backup.openAt +
           " is no longer private): it is read from there, but nothing new is kept there.";
}

// What an open tells of the backup that a save of the file cut short left, with title
// the file's name.
std::string BackupText(const std::string& title, const Backup& backup) {
    return title + ": a save of this file did not complete. What the file held before it, " +
           SizeInWords(uint64_t(backup.size)) + ", is kept in\r\n" + backup.path.string() +
           "\r\nThe file itself is incomplete.\r\nRestore: put the kept content back into " +
           title +
           " and open it.\r\nOpen Backup: open the kept content in a window of its own.\r\n"
           "Open As It Is: open " +
           title + " as it stands.\r\nThe kept content stays until " + title + " is next saved." +
           OpenFolderText(backup);
}

// The same of a backup an earlier version of Rigwright kept: it holds the old content
// alone, so nothing shows whether the file is torn, and it is never put back.
std::string EarlierBackupText(const std::string& title, const Backup& backup) {
    return title +
           ": an earlier version of Rigwright kept what this file held before a save of it "
           "that may not have completed, " +
           SizeInWords(uint64_t(backup.size)) + ", in\r\n" + backup.path.string() +
           "\r\nThe file may have been saved or mended since, so the kept content is not put "
           "back over it.\r\nOpen Backup: open the kept content in a window of its own.\r\n"
           "Open As It Is: open " +
           title + " as it stands.\r\nThe kept content stays until " + title + " is next saved." +
           OpenFolderText(backup);
}

constexpr int BackupHelpTopic = 2022;

// The old content an earlier version kept of the file is offered to open; the file is
// opened instead only where the user says so. True when the file itself is to be opened
// next.
bool OpenFileAfterEarlierBackup(const QString& fileName, const std::optional<Backup>& backup,
                                int16_t fileType, BufferRelease& release) {
    if (!backup) return true;
    const QString text = QString::fromLocal8Bit(
        EarlierBackupText(FileTitle(fileName).toLocal8Bit().toStdString(), *backup));
    switch (ShowMessage(
        {text, MsgIcon::Exclamation, MsgButtons::OpenBackupOpenAsItIs, BackupHelpTopic})) {
    case MsgAnswer::No:
        OpenBackup(fileName, NameFromBytes(backup->path.string()), fileType, release);
        return false;
    case MsgAnswer::Ok:
        return true;
    default:
        return false;
    }
}

// What a Restore says where another program holds the file (a reader's lock on it).
QString InUseText(const QString& fileName) {
    return "Cannot restore \"" + fileName + "\": another program is using " + FileTitle(fileName) +
           ".\r\nTry Again puts the kept content back once that program has let go of the "
           "file. Open Backup opens the kept content in a window of its own, to save under "
           "another name. Cancel opens nothing.";
}

// A save of the file that was cut short left a backup of its old content, the only
// whole copy of it: the user is told, and chooses to put it back, to open it, or to open
// the file as it stands; without one, an earlier version's backup is offered as such.
// True when the file itself is to be opened next.
bool OpenFileAfterBackup(const QString& fileName, int16_t fileType, BufferRelease& release) {
    const BackupsFound found = BackupsAtOpen(NativePath(fileName));
    if (!found.torn) return OpenFileAfterEarlierBackup(fileName, found.earlier, fileType, release);
    const std::optional<Backup>& backup = found.torn;
    const std::string path = backup->path.string();
    const QString text = QString::fromLocal8Bit(
        BackupText(FileTitle(fileName).toLocal8Bit().toStdString(), *backup));
    switch (ShowMessage(
        {text, MsgIcon::Exclamation, MsgButtons::RestoreOpenBackupOpenAsItIs, BackupHelpTopic})) {
    case MsgAnswer::Yes:
        for (;;) {
            std::string error = "Cannot restore \"" + NativePath(fileName) + "\": ";
            switch (RestoreBackup(*backup, NativePath(fileName))) {
            case RestoreResult::Restored:
                return true;
            case RestoreResult::InUse:
                switch (ShowMessage({InUseText(fileName), MsgIcon::Exclamation,
                                     MsgButtons::TryAgainOpenBackupCancel, BackupHelpTopic})) {
                case MsgAnswer::Yes:
                    continue;
                case MsgAnswer::No:
                    OpenBackup(fileName, NameFromBytes(path), fileType, release);
                    return false;
                default:
                    return false;
                }
            case RestoreResult::FileChanged:
                // Another file has the name now, or the file was written: ask of what is there.
                return OpenFileAfterBackup(fileName, fileType, release);
            case RestoreResult::BackupChanged:
                error += "the backup is not the one found";
                break;
            case RestoreResult::Failed:
                error += std::strerror(errno);
                break;
            }
            throw DocumentError(
                QString::fromLocal8Bit(error + "\nThe backup is still kept in \"" + path + "\".")
                    .toStdString());
        }
    case MsgAnswer::No:
        OpenBackup(fileName, NameFromBytes(path), fileType, release);
        return false;
    case MsgAnswer::Ok:
        return true;
    default:
        return false;
    }
}

void OpenByType(const QString& fileName, bool alreadyInMemory, int16_t fileType, bool setCreator) {
    BufferRelease release;
    if (alreadyInMemory) release.Arm();

    if (fileType == DocumentByName ||
        (fileType >= DocumentSyx && fileType <= DocumentText && !HasMaker(fileType))) {
        ReportUnknownType();
        return;
    }
    if (fileType < DocumentSyx || fileType > DocumentText) return;
    // A file on disk opens in one window only, so that no save of one undoes another's.
    if (!fileName.isEmpty() && !alreadyInMemory && ShowWindowOf(fileName)) return;
    if (!fileName.isEmpty() && !alreadyInMemory &&
        !OpenFileAfterBackup(fileName, fileType, release))
        return;

    if (fileType == DocumentZip) return OpenArchive(fileName, alreadyInMemory);

    const bool newEmptySet = fileName.isEmpty() && !alreadyInMemory;
    if (!newEmptySet && !alreadyInMemory) {
        if (!WaitForIdleBuffer()) return;
        ReadIntoBuffer(fileName, fileType, release);
    }

    if (!newEmptySet && fileType == DocumentSyx && BeginsAsZipArchive(FileBuffer)) {
        ReportArchiveTakenForSet(fileName, alreadyInMemory);
        return;
    }
    if (fileType == DocumentSyx)
        DocumentWindows().Syx(NextSyxKey(), fileName, newEmptySet ? nullptr : &FileBuffer,
                              alreadyInMemory, setCreator);
    else
        DocumentWindows().Text(fileName, newEmptySet ? std::vector<uint8_t>{} : FileBuffer,
                               alreadyInMemory);
}

} // namespace

int16_t DocumentTypeOf(const QString& typeName) {
    const QString tail = typeName.right(4).toLower();
    if (typeName.isEmpty() || tail == ".syx") return DocumentSyx;
    if (tail == ".zip") return DocumentZip;
    if (tail == ".txt") return DocumentText;
    return DocumentByName;
}

void OpenDocument(QString fileName, QString typeName, bool alreadyInMemory, int16_t fileType,
                  bool setCreator) {
    fileName = StripNul(fileName);
    typeName = StripNul(typeName);
    if (fileType == DocumentByName) fileType = DocumentTypeOf(typeName);
    // Whatever fails on the way reaches the caller as a DocumentError, which every caller
    // tells the user: no other exception leaves a code path that opens a document.
    try {
        OpenByType(fileName, alreadyInMemory, fileType, setCreator);
    } catch (const DocumentError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw DocumentError(Named(fileName, "there is not enough memory to open it"));
    } catch (const std::exception& e) {
        throw DocumentError(Named(fileName, e.what()));
    }
}

namespace {

// The files that failed in one way: why ("" for a type not known by the name), and the
// whole text of the first failure.
struct FailureKind {
    QString why;
    QString first;
    QStringList names;
};

constexpr qsizetype NamesListed = 10;

QString FirstNames(const QStringList& names) {
    QStringList lines = names.mid(0, NamesListed);
    if (names.size() > NamesListed) lines << QString("and %1 more").arg(names.size() - NamesListed);
    return lines.join("\r\n");
}

void Tell(const FailureKind& kind) {
    const auto n = kind.names.size();
    if (kind.why.isEmpty()) {
        if (n == 1) return ReportUnknownType();
        ShowMessage({QString("Unknown file type.\r\nUnable to open %1 files:\r\n").arg(n) +
                         FirstNames(kind.names),
                     MsgIcon::Exclamation, MsgButtons::Ok, UnknownTypeTopic});
        return;
    }
    ShowMessage({n == 1 ? "File Open Error\r\n" + kind.first
                        : QString("File Open Error\r\n%1 files could not be opened: %2\r\n")
                                  .arg(n)
                                  .arg(kind.why) +
                              FirstNames(kind.names),
                 MsgIcon::Exclamation, MsgButtons::Ok, FileOpenErrorTopic});
}

void Add(QList<FailureKind>& kinds, const QString& why, const QString& name, const QString& text) {
    for (FailureKind& kind : kinds)
        if (kind.why == why) {
            kind.names << name;
            return;
        }
    kinds.append({why, text, {name}});
}

} // namespace

void OpenDocumentsReporting(const QStringList& fileNames) {
    QList<FailureKind> kinds;
    for (const QString& fileName : fileNames) {
        const QString name = StripNul(fileName);
        if (DocumentTypeOf(name) == DocumentByName) {
            Add(kinds, {}, name, {});
            continue;
        }
        try {
            OpenDocument(name, name, false, DocumentByName, false);
        } catch (const DocumentError& e) {
            const QString text = QString::fromStdString(e.what());
            // A failure names its file first; what follows says why.
            const QString prefix = name + ": ";
            Add(kinds, text.startsWith(prefix) ? text.mid(prefix.size()) : text, name, text);
        }
    }
    for (const FailureKind& kind : kinds) Tell(kind);
}

} // namespace rw
