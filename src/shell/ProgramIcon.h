#pragma once
// The program icon, shared by the splash and the main window: a unit's front panel
// with one knob, drawn at each size asked for.

#include <QIcon>
#include <QPixmap>

namespace rw {

QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();

} // namespace rw
