#pragma once
// What the user is told when a document of patches was read with parts left out, or
// held nothing this program reads. Lines are joined by CR LF, as a box shows them.

#include <string>

#include "patchdata/SyxReader.h"

namespace rw {

// Where a document came from: a bulk dump from the unit, or a file (a download and an
// archive entry count as files) of the given title.
struct LoadSource {
    bool fromUnit = false;
    std::string title;
};

// Why nothing opened: no patch of the document was read whole.
std::string NothingReadableText(const SyxReadReport& report, const LoadSource& source);

// What a set that opened left out, and which copies of a slot its grid does not show;
// empty when there is neither.
std::string LeftOutText(const SyxReadReport& report, const LoadSource& source);

} // namespace rw
