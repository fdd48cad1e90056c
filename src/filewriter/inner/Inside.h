#pragma once
// The parts of the file writer that only the writer and its tests see: a caller saves
// through filewriter/SafeFileWrite.h and finds backups through filewriter/Backups.h.

#ifndef RIGWRIGHT_FILEWRITER_INNER
#error "a part of the file writer's own: include filewriter/SafeFileWrite.h or Backups.h"
#endif
