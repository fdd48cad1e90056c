#include "platform/FixedDialog.h"

namespace rw {

Qt::WindowFlags FixedDialogFlags() {
    // Customised, so that Qt adds no button of its own to the ones named here.
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

} // namespace rw
