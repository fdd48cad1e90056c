#pragma once
// Reads a stream of System Exclusive messages (a .syx file, a bulk dump, a download)
// into patch records, the system data image and the file information. The stream is
// nothing but messages found by their F0h and F7h bytes; anything else is skipped. A
// status byte other than a real-time one before a message's F7h cuts it short there.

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

// What one reading found and what it left out, for the caller to tell.
struct SyxReadReport {
    int messages = 0;          // System Exclusive messages, whatever they held
    int wholePatches = 0;      // patches every one of whose data-set messages arrived
    int incompletePatches = 0; // patches begun and left out: some of their messages were
                               // missing, cut, or shorter or longer than their block
    int badChecksums = 0;      // data-set messages left out for a wrong checksum
    int otherModels = 0;       // data-set messages of a unit of none of the three models
    int replacedCopies = 0;    // whole patches that a later whole patch of their slot in
                               // the same reading follows: a set shows the later one
    bool LeftSomethingOut() const {
        return incompletePatches > 0 || badChecksums > 0 || otherModels > 0;
    }
    // Whether the reader has something to tell: what it left out, or copies replaced.
    bool WorthTelling() const { return LeftSomethingOut() || replacedCopies > 0; }
};

// Reads the whole buffer. New records are added to patches, which is expected in
// bank-then-number order (as this leaves it): a record for a slot already present
// goes after it. A patch lacking any of its data-set messages, or any byte of one, is
// not a patch and adds no record. Copies of one slot are read each on its own, in a
// row as apart, and a patch kept is always one copy byte for byte: of the slot's
// messages in a row, every stretch of its blocks whole in block order is a patch, and
// what lies between two such stretches is one only when it is one whole copy in
// another order (SlotCopies.h); the rest are copies left out, so a damaged copy costs
// only itself. Real-time bytes (F8h to FFh) between a data-set message's bytes belong
// to no message and are passed over. Only the SysData indexes and SysInfo values that
// messages carry change. The patches of one reading share one block of memory.
SyxReadReport ParseSysExBuffer(std::span<const uint8_t> buffer, std::vector<PatchPtr>& patches,
                               SysDataImage& sysData, SysInfo& sysInfo);

} // namespace rw
