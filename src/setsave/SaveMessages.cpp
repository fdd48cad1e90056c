/*
 * Builds the sentences about a save from titles and patch counts alone; nothing here shows a box
 * or reads a file, so the counts must come from the caller.
 */
#include "setsave/SaveMessages.h"

namespace rw {

namespace {

std::string Patches(int n) {
    // Only 1 takes the singular, so 0 reads "0 patches".
    return std::to_string(n) + (n == 1 ? " patch" : " patches");
}

} // namespace

std::string SavedText(const std::string& title, int written, int inWindow) {
    std::string text = title + " now holds " + Patches(written);
    // With 140 written of 140 the sentence ends here; 1 of 140 goes on to "1 patch of the 140 in
    // this window".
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

std::string TornOriginalKeptText(const std::string& title, const std::string& copyTitle) {
    return title +
           " was left incomplete by a save that did not complete.\nWhat it held before that "
           "save, as its backup kept it, is saved beside it as \"" +
           copyTitle + "\".";
}

std::string CloseLosesText(const std::string& title, int inFile, int inWindow) {
    // The loss is the difference, so inFile must not exceed inWindow: 1 of 140 loses "139
    // patches".
    return title + " holds " + Patches(inFile) + " of the " + std::to_string(inWindow) +
           " in this window: closing it loses the " + Patches(inWindow - inFile) +
           " that only this window holds.\r\nClose the window all the same?";
}

} // namespace rw
