#include "savetexts/WriteErrorTexts.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include "filewriter/Descriptor.h"

namespace rw {
namespace {

bool Told(const SaveOutcome& outcome, std::string& error) {
    if (!outcome) error = SaveErrorText(outcome);
    return outcome.ok;
}

} // namespace

std::string SaveErrorText(const SaveOutcome& outcome) {
    std::string text =
        "Cannot save \"" + outcome.file.string() + "\": " + std::strerror(outcome.error);
    if (outcome.noBackup) text += "\nNo backup of its old content could be made.";
    if (!outcome.keptAt.empty())
        text += "\nIts old content is kept in \"" + outcome.keptAt.string() + "\".";
    return text;
}

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    return Told(SaveBytes(path, bytes), error);
}

bool CopyFileSafely(int from, const std::string& path, std::string& error) {
    return Told(SaveCopy(from, path), error);
}

bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error) {
    const Descriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.Open()) {
        error = "Cannot read \"" + from + "\": " + std::strerror(errno);
        return false;
    }
    return CopyFileSafely(source.Get(), path, error);
}

} // namespace rw
