/*
 * Makes the backup of a set's file under a free name beside it. BackUpOriginal reads the original
 * in full, then picks the name, then writes, so a failed read leaves no file behind.
 */
#include "librarian/OriginalCopy.h"

#include <filesystem>
#include <system_error>

#include "filewriter/SafeFileWrite.h"
#include "patchdata/DocumentFile.h"

namespace rw {

std::string OriginalCopyName(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string stem = p.stem().string(), ext = p.extension().string();
    // Ends at the first name not in use: plain "(original)", then 2, 3 and so on.
    for (int n = 1;; ++n) {
        const std::string name =
            stem + (n == 1 ? " (original)" : " (original " + std::to_string(n) + ")") + ext;
        const std::filesystem::path candidate = p.parent_path() / name;
        std::error_code ec;
        // A dangling link is a name taken too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate.string();
    }
}

std::optional<std::string> BackUpOriginal(const std::string& path, std::string& error) {
    const DocumentFile original = ReadDocumentFile(path, DocumentKind::Set);
    if (!original.ok) {
        error = path + ": " + original.error;
        return std::nullopt;
    }
    // Holds whether the permissions could be read. If they could not, the copy keeps the ones it
    // was written with and the backup still counts as made.
    std::error_code ec;
    const auto mode = std::filesystem::status(path, ec).permissions();
    const std::string copy = OriginalCopyName(path);
    if (!WriteFileSafely(copy, original.bytes, error)) return std::nullopt;
    // The copy is for those who may read the file, no one else.
    if (!ec) std::filesystem::permissions(copy, mode & std::filesystem::perms::all, ec);
    return copy;
}

} // namespace rw
