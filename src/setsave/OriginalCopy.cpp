#include "setsave/OriginalCopy.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

#include "filewriter/Backups.h"
#include "filewriter/Descriptor.h"
#include "filewriter/SafeFileWrite.h"
#include "patchdata/DocumentFile.h"
#include "savetexts/WriteErrorTexts.h"

namespace rw {
namespace {

// The longest name most Linux file systems take, in bytes.
constexpr std::size_t kMaxName = 255;
// Names tried before the copy gives up on finding one free.
constexpr int kMaxCopies = 1000;

// text cut to at most size bytes, not inside a UTF-8 character.
std::string CutTo(const std::string& text, std::size_t size) {
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

} // namespace

std::string OriginalCopyName(const std::string& path, int n) {
    const std::filesystem::path p(path);
    const std::string stem = p.stem().string(), ext = p.extension().string();
    const std::string mark = n == 1 ? " (original)" : " (original " + std::to_string(n) + ")";
    const std::size_t room =
        kMaxName > mark.size() + ext.size() ? kMaxName - mark.size() - ext.size() : 0;
    return (p.parent_path() / (CutTo(stem, room) + mark + ext)).string();
}

std::optional<std::string> BackUpOriginal(const std::string& path, std::string& error,
                                          const Backup* torn) {
    const DocumentFile original = ReadDocumentFile(path, DocumentKind::Set);
    if (!original.ok) {
        error = path + ": " + original.error;
        return std::nullopt;
    }
    const auto target = FollowLinks(path);
    const Descriptor from(
        target ? ::open(target->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
               : -1);
    // Of the set before the save that tore it, with the set's own rights.
    const Descriptor kept = torn ? OpenBackup(*torn) : Descriptor();
    if (!from.Open() || (torn && !kept.Open())) {
        error = (from.Open() ? torn->path.string() : path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const int content = torn ? kept.Get() : from.Get();
    // Each name is taken by the copy itself: one that appears meanwhile is passed over,
    // never written into.
    for (int n = 1; n <= kMaxCopies; ++n) {
        const std::string copy = OriginalCopyName(path, n);
        const SaveOutcome made = SaveNewCopy(content, copy, from.Get());
        if (made) return copy;
        if (made.error != EEXIST) {
            error = SaveErrorText(made);
            return std::nullopt;
        }
    }
    error = path + ": " + std::strerror(EEXIST);
    return std::nullopt;
}

} // namespace rw
