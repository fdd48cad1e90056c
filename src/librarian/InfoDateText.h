#pragma once
// A file-information date as the user reads it: the wall-clock date and time the day
// count and its fraction stand for, in the program's own form (" dddd d mmmm yyyy"
// then the time), with no zone shift; "" for a date never set.

#include <QString>

#include "patchdata/FileInfo.h"

namespace rw {

QString InfoDateText(InfoDate date);

} // namespace rw
