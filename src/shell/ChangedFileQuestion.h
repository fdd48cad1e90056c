#pragma once
// The question before a save over a file that changed on disk, or is gone, since the
// window read or last saved it: write it anyway, save it under another name, or save
// nothing. Every window that saves a file of its own asks it in these words.

#include <QString>

#include "filewriter/FileStamp.h"

namespace rw {

// The question's text for the file named title; gone when it is no longer there.
QString ChangedOnDiskQuestion(const QString& title, bool gone);
// That question, in a box.
ChangedFileAnswer ChangedFileQuestion(const QString& title, bool gone);

} // namespace rw
