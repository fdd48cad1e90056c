#pragma once
// Reads a stream of System Exclusive messages (a .syx file, a bulk dump, a download)
// into patch records, the system data image and the file information. The stream is
// nothing but messages found by their F0h and F7h bytes; anything else is skipped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "patchdata/FileInfo.h"
#include "patchdata/SysData.h"
#include "patchdata/cPatch.h"

namespace rw {

// The index of the first F7h at or after start, or the buffer's last index when no
// F7h follows.
std::size_t FindSysExEnd(std::span<const uint8_t> buffer, std::size_t start);

// Reads the whole buffer. New records are added to patches, which is expected in
// bank-then-number order (as this leaves it): a record for a slot already present
// goes after it. Only the SysData indexes and SysInfo values that messages carry
// change. Messages that fail a test are dropped without a word.
void ParseSysExBuffer(std::span<const uint8_t> buffer, std::vector<PatchPtr>& patches,
                      SysDataImage& sysData, SysInfo& sysInfo);

} // namespace rw
