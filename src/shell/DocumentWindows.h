#pragma once
// The windows OpenDocument turns documents into. Each kind of window registers its maker
// when it exists in the program; a document of a kind without a maker is reported like
// one of an unknown type.

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

namespace rw {

struct DocumentWindowMakers {
    // Makes a librarian window, adds it to SyxForms under key, loads it and shows it.
    // data holds the bytes to read, or is null for a new empty set, which reads nothing;
    // inMemory when they came from no file (a dump, a download, an archive entry).
    std::function<void(const QString& key, const QString& fileName,
                       const std::vector<uint8_t>* data, bool inMemory, bool setCreator)>
        Syx;
    // Makes an archive window on the archive at fileName, or, for an archive that came in
    // memory, on the temporary copy at tempPath (fileName is then its name).
    std::function<void(const QString& fileName, const QString& tempPath)> Zip;
    // Makes a text window showing text; inMemory when it came from no file.
    std::function<void(const QString& fileName, const std::vector<uint8_t>& text, bool inMemory)>
        Text;
};

DocumentWindowMakers& DocumentWindows();

} // namespace rw
