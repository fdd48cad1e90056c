#pragma once
// The one entry for opening anything: a file, or the document waiting in FileBuffer,
// becomes a window by its type.

#include <cstdint>
#include <stdexcept>

#include <QString>

namespace rw {

enum DocumentType : int16_t {
    DocumentByName = -1,
    DocumentSyx = 1,
    DocumentZip = 2,
    DocumentText = 3,
};

// A file that can't be opened or read (missing, not a regular file, too large for its
// kind, unreadable, empty), or an archive from memory that can't be put in a temporary
// file.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The type a name gives: "" or a name ending in ".syx" (any case) a patch set, ".zip"
// an archive, ".txt" a text, else DocumentByName (unknown).
int16_t DocumentTypeOf(const QString& typeName);

// Opens fileName (or, with alreadyInMemory, the document in FileBuffer) by fileType, or
// by the extension of typeName when fileType is DocumentByName. Asks to retry while
// another owner holds the buffer. Whatever happens, a buffer this call read into or was
// handed is released afterwards. Throws DocumentError, and no other exception: one
// raised on the way (no memory for a window, say) becomes a DocumentError.
void OpenDocument(QString fileName, QString typeName, bool alreadyInMemory, int16_t fileType,
                  bool setCreator);

// For the command line, the hand-over and drops: opens each file by its extension, in
// their order, and tells the failures once the last was tried: one box for each kind of
// failure, naming its file, or for many files of one kind their count and the first names.
void OpenDocumentsReporting(const QStringList& fileNames);

} // namespace rw
