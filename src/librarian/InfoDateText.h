#pragma once
// File-information dates on the wall clock: now as a date, and a date as the program
// shows it ("dddd d mmmm yyyy", three spaces, the long time).

#include <string>

#include "patchdata/FileInfo.h"

namespace rw {

// Now, local time, as a file-information date.
InfoDate InfoDateNow();

// "" for the date 0 (never set).
std::string InfoDateText(InfoDate date);

} // namespace rw
