#pragma once
// The question before a save over a file that changed on disk, or is gone, since the
// window read or last saved it (setsave/ChangedOnDisk.h): write it anyway, save it under
// another name, or save nothing. Every window that saves a file of its own asks it in
// these words.

#include <cstdint>

#include <QString>

#include "setsave/ChangedOnDisk.h"

namespace rw {

// The question's text for the file at path, named with its folder; gone when it is no
// longer there, its size named where it grew to grownTo, and the file it leads to now
// named, where given.
QString ChangedOnDiskQuestion(const QString& path, bool gone, uint64_t grownTo = 0,
                              const QString& leadsTo = {});
// That question, in a box.
ChangedFileAnswer ChangedFileQuestion(const QString& path, bool gone, uint64_t grownTo = 0,
                                      const QString& leadsTo = {});

} // namespace rw
