#include "shell/OpenDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/PathHelpers.h"
#include "shell/SyxForms.h"

namespace rw {

DocumentWindowMakers& DocumentWindows() {
    static DocumentWindowMakers makers;
    return makers;
}

namespace {

// Gives the buffer back once this call is done with it, on every road out.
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

void ReadIntoBuffer(const QString& fileName, BufferRelease& release) {
    const QFileInfo info(fileName);
    if (info.isDir()) throw DocumentError((fileName + ": is a folder, not a file").toStdString());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError((fileName + ": " + file.errorString()).toStdString());
    const qint64 size = file.size();
    if (size <= 0) throw DocumentError((fileName + ": the file is empty").toStdString());
    FileBuffer.assign(std::size_t(size), 0);
    BufferState = BufferFileRead;
    release.Arm();
    if (file.read(reinterpret_cast<char*>(FileBuffer.data()), size) != size)
        throw DocumentError((fileName + ": " + file.errorString()).toStdString());
}

QString WriteTemporaryArchive() {
    QTemporaryFile file(QDir::tempPath() + "/GT3XXXXXX");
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

void ReportUnknownType() {
    ShowMessage({"Unknown file type.\r\nUnable to open the file.", MsgIcon::Exclamation,
                 MsgButtons::Ok, 2014});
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

    BufferRelease release;
    if (alreadyInMemory) release.Arm();

    if (fileType == DocumentByName ||
        (fileType >= DocumentSyx && fileType <= DocumentText && !HasMaker(fileType))) {
        ReportUnknownType();
        return;
    }
    if (fileType < DocumentSyx || fileType > DocumentText) return;

    if (fileType == DocumentZip) {
        if (!alreadyInMemory) {
            DocumentWindows().Zip(fileName, QString());
            return;
        }
        const QString tempPath = WriteTemporaryArchive();
        ReleaseFileBuffer();
        DocumentWindows().Zip(fileName, tempPath);
        return;
    }

    const bool newEmptySet = fileName.isEmpty() && !alreadyInMemory;
    if (!newEmptySet && !alreadyInMemory) {
        if (!WaitForIdleBuffer()) return;
        ReadIntoBuffer(fileName, release);
    }

    if (fileType == DocumentSyx)
        DocumentWindows().Syx(NextSyxKey(), fileName, newEmptySet ? nullptr : &FileBuffer,
                              alreadyInMemory, setCreator);
    else
        DocumentWindows().Text(fileName, newEmptySet ? std::vector<uint8_t>{} : FileBuffer,
                               alreadyInMemory);
}

void OpenDocumentReporting(const QString& fileName) {
    try {
        OpenDocument(fileName, fileName, false, DocumentByName, false);
    } catch (const DocumentError& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()), MsgIcon::Exclamation,
                     MsgButtons::Ok, 2008});
    }
}

} // namespace rw
