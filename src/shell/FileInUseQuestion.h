#pragma once
// The question when a save finds its file in use by another program (a lock on it that a
// write in place has to wait for): try again once that program lets go, save under
// another name, or save nothing. Every window that saves a file of its own asks it in
// these words.

#include <QString>

#include "setsave/WriteAsking.h"

namespace rw {

// The question's text, after the save's own words for why it could not be made (error).
QString FileInUseText(const QString& error);
// That question, in a box.
InUseAnswer FileInUseQuestion(const QString& error);

} // namespace rw
