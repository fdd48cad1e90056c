/*
 * Runs the file writer's saves and turns a failed outcome into one text for the user. Each save
 * passes its outcome through Told, which leaves error untouched on success, so the returned bool
 * decides, not whether error is empty. SaveErrorText looks for a refused link first, then for a
 * conflict, and gives the system's reason only when there is neither.
 */
#include "savetexts/WriteErrorTexts.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>

#include "filewriter/Descriptor.h"

namespace rw {
namespace {

// The user's login name, or the number where the system knows none.
std::string UserName(uid_t uid) {
    passwd entry{}, *found = nullptr;
    char buffer[4096];
    // The call returns 0 for an unknown user too and leaves found null, so both are tested. The
    // name points into buffer and is copied into the returned string before buffer goes.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return "user " + std::to_string(uid);
}

bool Told(const SaveOutcome& outcome, std::string& error) {
    if (!outcome) error = SaveErrorText(outcome);
    return outcome.ok;
}

} // namespace

std::string SaveErrorText(const SaveOutcome& outcome) {
    const std::string cannot = "Cannot save \"" + outcome.file.string() + "\": ";
    if (const auto& link = outcome.refusedLink)
        return cannot + "\"" + link->link.string() + "\" is a link to \"" + link->to.string() +
               "\" that " + UserName(link->owner) +
               " made in a folder others may write, and such a link is followed only when you or "
               "root made it. Nothing was saved.";
    const std::string title = outcome.file.filename().string();
    switch (outcome.conflict) {
    case SaveConflict::InUse:
        return cannot + "another program is using " + title + ".";
    case SaveConflict::Replaced:
        return cannot + "another program replaced " + title +
               " while this save went on, and nothing was written over its version.";
    case SaveConflict::None:
        break;
    }
    // Here error is read as an errno value: ENOSPC, for instance, gives "No space left on device".
    // The backup notes below are added independently of each other.
    std::string text = cannot + std::strerror(outcome.error);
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
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO.
    const Descriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.Open()) {
        error = "Cannot read \"" + from + "\": " + std::strerror(errno);
        return false;
    }
    return CopyFileSafely(source.Get(), path, error);
}

} // namespace rw
