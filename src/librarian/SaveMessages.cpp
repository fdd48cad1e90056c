/*
 * Builds the texts that tell the user what a save wrote and where an untouched original was kept;
 * both functions only join strings.
 */
#include "librarian/SaveMessages.h"

namespace rw {

std::string SavedText(const std::string& title, int written, int inWindow) {
    std::string text =
        title + " now holds " + std::to_string(written) + (written == 1 ? " patch" : " patches");
    // With 1 written of 3 the text reads "1 patch of the 3 in this window"; equal counts end the
    // sentence early.
    if (written >= inWindow) return text + ".";
    return text + " of the " + std::to_string(inWindow) +
           " in this window, which is still unsaved.";
}

std::string OriginalKeptText(const std::string& title, const std::string& copyTitle) {
    return title +
           " was not read whole when it was opened: some of its patches or messages "
           "were left out.\nA copy of its original, unchanged, is saved beside it as \"" +
           copyTitle + "\".";
}

} // namespace rw
