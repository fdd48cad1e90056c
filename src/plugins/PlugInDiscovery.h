#pragma once
// Finding the plug-ins: the Qt plug-in libraries in the plug-in folder whose metadata
// names the program's plug-in interface, and every other candidate with the reason it
// is passed over. Only metadata is read here; no library is loaded, so no code of a
// file that is not a plug-in ever runs.

#include <cstdint>
#include <vector>

#include <QString>

namespace rw {

struct PlugInFile {
    QString baseName; // the file name less its ".so"
    QString path;     // absolute
};

// A file (or the folder itself) that is not looked at, and why, for the user.
struct PassedOverEntry {
    QString name; // the file name in the folder, or the folder's path
    QString reason;
};

struct PlugInScan {
    std::vector<PlugInFile> found;       // sorted by base name
    std::vector<PassedOverEntry> passed; // in the same order
};

// Compatible when any of bits 8 to 15 is set; the other bits do not count.
bool IsCompatible(int32_t value);

// The plug-ins in folder. Candidates are the entries ending in ".so" (in any case);
// passed over are: anything but a regular file inside the folder (a link may not lead
// out), empty files, files another user could change (not owned by the user or root,
// or writable by the group or others), and libraries without the program's interface
// id. Every candidate is passed over when the folder itself (or the folder it links
// to) could be changed by another user. No folder finds nothing.
PlugInScan FindPlugIns(const QString& folder);

} // namespace rw
