/*
 * Tries the write in a loop and turns each conflict into a question through the caller's asks; an
 * answer to write all the same goes round again, and every other path returns.
 */
#include "setsave/WriteAsking.h"

#include "filewriter/SafeFileWrite.h"
#include "savetexts/WriteErrorTexts.h"

namespace rw {

WriteEnd WriteAsking(const std::string& path, std::span<const uint8_t> bytes, FileStamp& stamp,
                     const WriteAsks& asks) {
    for (;;) {
        const SaveOutcome outcome = SaveBytes(path, bytes);
        // The one place stamp is set: on SaveAs or Nothing the caller's keeps its value.
        if (outcome) {
            stamp = outcome.stamp;
            return WriteEnd::Written;
        }
        const std::string error = SaveErrorText(outcome);
        switch (outcome.conflict) {
        case SaveConflict::InUse:
            switch (asks.inUse(error)) {
            case InUseAnswer::TryAgain:
                continue;
            case InUseAnswer::SaveAs:
                return WriteEnd::SaveAs;
            case InUseAnswer::Cancel:
                return WriteEnd::Nothing;
            }
            break;
        case SaveConflict::Replaced: {
            // Asked of the file there now against the one the save found.
            bool saveAs = false;
            if (!MayWriteOver(path, outcome.stamp, saveAs, asks.changed)) return WriteEnd::Nothing;
            // MayWriteOver can return true with saveAs set, so it is tested before the same path
            // is tried again.
            if (saveAs) return WriteEnd::SaveAs;
            continue;
        }
        case SaveConflict::None:
            break;
        }
        // A cancelled question has returned above, so it brings no failure box as well.
        asks.failed(error);
        return WriteEnd::Nothing;
    }
}

} // namespace rw
