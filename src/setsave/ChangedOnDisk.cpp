#include "setsave/ChangedOnDisk.h"

#include <algorithm>

#include "patchdata/DocumentFile.h"

namespace rw {

bool MayWriteOver(const std::string& path, const FileStamp& known, bool& saveAs,
                  const ChangedFileAsk& ask) {
    const FileStamp now = ReadFileStamp(path);
    if (!ChangedSince(known, now)) return true;
    // Sets and texts are read under the same cap.
    const uint64_t size = uint64_t(std::max<int64_t>(now.size, 0));
    // Another file than the one known, reached through a link: a link put at the name, or
    // one that was made to lead elsewhere.
    const bool another = now.exists && (now.device != known.device || now.inode != known.inode);
    switch (ask(path, !now.exists, size > LargestBytes(DocumentKind::Set) ? size : 0,
                another ? LeadsTo(path) : std::string())) {
    case ChangedFileAnswer::SaveAnyway:
        return true;
    case ChangedFileAnswer::SaveAs:
        saveAs = true;
        return true;
    case ChangedFileAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace rw
