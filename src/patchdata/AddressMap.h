#pragma once
// Where each model keeps its user patches, temporary patch, edit buffer and system
// areas in the unit's address space.

#include <cstdint>

namespace rw {

// Slot number of a user patch: bank x patches-per-bank + number.
int SlotNumber(int model, int bank, int num);

// The base address of a user patch; 0 for an unknown model.
uint32_t UserPatchBase(int model, int bank, int num);

// Where bank 128 is read and written; 0 for an unknown model.
uint32_t TemporaryPatch(int model);

// Where the selected patch is played and every live edit goes; 0 for an unknown model.
uint32_t EditBuffer(int model);

// The base of a record's slot: the temporary patch for bank 128, else the user base.
uint32_t PatchBase(int model, int bank, int num);

struct BankNum {
    int16_t Bank; // -1 when the address is no patch
    int16_t Num;
};
BankNum GetPatchBankNum(int model, uint8_t a1, uint8_t a2);

struct SysDataRange {
    int first; // 0 and last -1 when the address maps to nothing
    int last;
    bool empty() const { return last < first; }
};
// The SysData range a system message at a1 = 01 (GT-3, GT-5) or 02 (GT-6) fills.
SysDataRange GetSysDataRange(int model, uint8_t a2, uint8_t a3);

// The first byte of the system message area: 01h on the GT-3 and GT-5, 02h on the GT-6.
uint8_t SystemAreaA1(int model);

} // namespace rw
