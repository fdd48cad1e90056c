#pragma once
// What the user is told when a document of patches was read with parts left out, or
// held nothing this program reads. Lines are joined by CR LF, as a box shows them.

#include <cstdint>
#include <string>
#include <vector>

#include "patchdata/SyxReader.h"

namespace rw {

// Where a document came from: a bulk dump from the unit, or a file (a download and an
// archive entry count as files) of the given title.
struct LoadSource {
    bool fromUnit = false;
    std::string title;
};

// What the status bar says of a set received from the unit: "40 patches arrived from
// the unit."
std::string ArrivedText(int wholePatches);

// Why nothing opened: no patch of the document was read whole.
std::string NothingReadableText(const SyxReadReport& report, const LoadSource& source);

// A window of its own that patches of a document of several models went to, which the
// window the document opened in had no cell for: their model, how many, its caption.
struct OverflowWindow {
    int16_t model = 0;
    int patches = 0;
    std::string caption;
};

// Where the patches of a document of several models are: how many the window of model
// shows (converted when others were converted to it), and the windows of the rest.
struct MixedLoad {
    int16_t model = 0;
    int shown = 0;
    bool converted = false;
    std::vector<OverflowWindow> windows;
};

// What a set that opened left out, which copies of a slot its grid does not show, and
// where the patches it has no cell for went; empty when there is none of these.
std::string LeftOutText(const SyxReadReport& report, const LoadSource& source,
                        const MixedLoad& mixed = {});

} // namespace rw
