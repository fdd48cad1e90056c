#pragma once
// A state folder for the saves of a test, for root and for every user the test becomes:
// each finds one of its own in a folder all may write, as in /var/tmp. Saves written in
// place back the old content up there.

#include "TempFolder.h"

#include "filewriter/SafeFileWrite.h"

#include <string>

#include <sys/stat.h>

namespace rw::test {

class SaveStates {
  public:
    SaveStates() {
        ::chmod(dir_.File("").c_str(), 0755);
        const std::string shared = dir_.File("states");
        ::mkdir(shared.c_str(), 0700);
        ::chmod(shared.c_str(), 01777);
        SetSaveStateFolder("", shared, "state");
    }
    ~SaveStates() { SetSaveStateFolder(""); }
    SaveStates(const SaveStates&) = delete;
    SaveStates& operator=(const SaveStates&) = delete;

  private:
    TempFolder dir_;
};

} // namespace rw::test
