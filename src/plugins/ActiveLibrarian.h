#pragma once
// The main window's active child when it is a librarian window.

namespace rw {

class MDI;
class SyxForm;

SyxForm* ActiveLibrarian(const MDI& mainWindow);

} // namespace rw
