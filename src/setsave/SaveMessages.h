#pragma once
// What the librarian tells the user after a save of a set: how many patches the file
// now holds, where the backup of a file not read whole is, and what closing a window
// whose file lacks some of its patches loses.

#include <string>

namespace rw {

// The status line after a save: "live.syx now holds 140 patches.", or, when the file
// holds fewer than the window, that the window stays unsaved.
std::string SavedText(const std::string& title, int written, int inWindow);

// The box after the first save over a file not read whole: where its original is.
std::string OriginalKeptText(const std::string& title, const std::string& copyTitle);
// The same before the first save over a file a save that did not complete left torn.
std::string TornOriginalKeptText(const std::string& title, const std::string& copyTitle);

// The question before a window closes while its file holds only inFile of the
// inWindow patches it shows.
std::string CloseLosesText(const std::string& title, int inFile, int inWindow);

} // namespace rw
