#pragma once
// Finding the plug-ins: the Qt plug-in libraries in the plug-in folder whose metadata
// names the program's plug-in interface. Only metadata is read here; no library is
// loaded, so no code of a file that is not a plug-in ever runs.

#include <cstdint>
#include <vector>

#include <QString>

namespace rw {

struct PlugInFile {
    QString baseName; // the file name less its ".so"
    QString path;     // absolute
};

// Compatible when any of bits 8 to 15 is set; the other bits do not count.
bool IsCompatible(int32_t value);

// The plug-ins in folder, sorted by base name. Skipped: files not ending in ".so" (in
// any case), anything but a regular file inside the folder (a link may not lead out),
// files another user could change (not owned by the user or root, or writable by the
// group or others), and libraries without the program's interface id. Nothing at all
// when the folder itself could be changed by another user.
std::vector<PlugInFile> FindPlugIns(const QString& folder);

} // namespace rw
