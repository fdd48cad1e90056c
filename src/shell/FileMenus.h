#pragma once
// Keeps the File and Tools menus in step with the active child window: which document
// items are enabled for its kind and model, and the model the "Send to" item names.

#include <cstdint>

class QObject;

namespace rw {

enum class FormKind;
struct MainMenus;

// The kind of a window that calls CheckFileMenus; a window without one (the main
// window itself) has no document.
FormKind FormKindOf(const QObject* form);

// syxFmt is the librarian window's model (3, 5, 6) or 0. Load follows inputPortChosen
// for every caller; the Connections dialog changes nothing else.
void ApplyFileMenus(MainMenus& menus, FormKind kind, int16_t syxFmt, bool inputPortChosen);

} // namespace rw
