#pragma once
// The window flags of every dialog with a fixed border: a caption with the system menu
// and the close button, and neither a minimise nor a maximise button. The dialogs also
// hold their size fixed, so nothing offers to resize them.

#include <Qt>

namespace rw {

Qt::WindowFlags FixedDialogFlags();

} // namespace rw
