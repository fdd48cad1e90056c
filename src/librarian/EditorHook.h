#pragma once
// How a librarian window opens the patch editor on its selected patch: the program sets
// the opener once at start-up; without one a right click opens nothing.

#include <functional>

namespace rw {

class SyxForm;

// Binds the editor to the window's selected patch and shows it modally.
using PatchEditorOpener = std::function<void(SyxForm&)>;

void SetPatchEditorOpener(PatchEditorOpener opener);
const PatchEditorOpener& PatchEditor();

} // namespace rw
