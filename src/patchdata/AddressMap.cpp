/*
 * Converts between patch slots and the addresses the units use, and maps system messages to ranges
 * of SysData. A user patch address carries the slot in its two top bytes, seven bits in the lower
 * of them, and GetPatchBankNum undoes what PatchBase builds. Models differ in their first address
 * byte and in their system areas, so the functions branch on the model code. Unknown models give 0
 * or an empty result, except in SystemAreaA1, which answers 01h for them.
 */
#include "patchdata/AddressMap.h"

#include "patchdata/Models.h"
#include "patchdata/SysData.h"

namespace rw {

int SlotNumber(int model, int bank, int num) {
    return bank * PatchesPerBank(model) + num;
}

uint32_t UserPatchBase(int model, int bank, int num) {
    if (!IsKnownModel(model)) return 0;
    const uint32_t n = static_cast<uint32_t>(SlotNumber(model, bank, num));
    const uint32_t first = model == FormatGT6 ? 0x06 : 0x07;
    // The second byte holds 0 to 127 and the rest carries into the first. GT-6 slot 130 gives 06h
    // + 1 and 130 - 128 = 2, so 07020000h.
    return ((first + n / 128) << 24) | ((n % 128) << 16);
}

uint32_t TemporaryPatch(int model) {
    switch (model) {
    case FormatGT3:
        return 0x0B000000;
    case FormatGT5:
    case FormatGT6:
        return 0x0A000000;
    default:
        return 0;
    }
}

uint32_t EditBuffer(int model) {
    switch (model) {
    case FormatGT3:
        return 0x0C000000;
    case FormatGT5:
    case FormatGT6:
        return 0x0B000000;
    default:
        return 0;
    }
}

uint32_t PatchBase(int model, int bank, int num) {
    return bank == TempBank ? TemporaryPatch(model) : UserPatchBase(model, bank, num);
}

BankNum GetPatchBankNum(int model, uint8_t a1, uint8_t a2) {
    constexpr BankNum none{-1, 0};
    if (!IsKnownModel(model)) return none;
    const int first = model == FormatGT6 ? 6 : 7;
    if (a1 < first) return none;
    // The carry undone: on the GT-6, a1 = 07h and a2 = 2 give 1 x 128 + 2 = slot 130.
    const int n = (a1 - first) * 128 + a2;
    const int slots = UserBanks(model) * PatchesPerBank(model);
    if (n < slots) {
        const int per = PatchesPerBank(model);
        return {static_cast<int16_t>(n / per), static_cast<int16_t>(n % per)};
    }
    // TemporaryPatch counted in the same way from the first user address: (0Ah - 7) x 128 = 384 on
    // the GT-5, (0Bh - 7) x 128 = 512 on the GT-3 and (0Ah - 6) x 128 = 512 on the GT-6. It has to
    // match exactly; other numbers past the user slots are no patch.
    const int temp = model == FormatGT5 ? 384 : 512;
    if (n == temp) return {TempBank, 0};
    return none;
}

uint8_t SystemAreaA1(int model) {
    return model == FormatGT6 ? 0x02 : 0x01;
}

namespace {

// The range of the a3-th of count equal parts, both ends included. With length 7, part 1 covers
// first + 7 to first + 13.
SysDataRange Parts(int a3, int count, int first, int length) {
    if (a3 >= count) return {0, -1};
    const int start = first + length * a3;
    return {start, start + length - 1};
}

SysDataRange Scales(int a3) {
    return Parts(a3, sysdata::ScaleCount, sysdata::ScaleFirst, sysdata::ScaleBytes);
}

// Phrases are addressed in 96-byte steps; one message carries up to 192 bytes.
SysDataRange Phrases(int a3) {
    // Allows nineteen starting points, the last 18 x 96 = 1728 bytes after PhraseFirst.
    if (a3 > 18) return {0, -1};
    const int start = sysdata::PhraseFirst + 96 * a3;
    return {start, start + sysdata::PhraseBytes - 1};
}

} // namespace

SysDataRange GetSysDataRange(int model, uint8_t a2, uint8_t a3) {
    constexpr SysDataRange none{0, -1};
    switch (model) {
    case FormatGT3:
        switch (a2) {
        case 0:
            return a3 == 0 ? SysDataRange{1, 5} : none;
        case 4:
            return Scales(a3);
        case 5:
            return Phrases(a3);
        default:
            return none;
        }
    case FormatGT5:
        switch (a2) {
        case 0:
            return a3 == 0 ? SysDataRange{1, 6} : none;
        case 3:
            if (a3 > 2) return none;
            // The GT-5 sends its scales in pieces of 128 bytes: offsets 0 to 127, then 128 to 255,
            // then from 256 up to the byte before the phrases.
            return {sysdata::ScaleFirst + 128 * a3,
                    a3 == 2 ? sysdata::PhraseFirst - 1 : sysdata::ScaleFirst + 128 * a3 + 127};
        case 4:
            return Parts(a3, 2, sysdata::GT5OdDsFirst, 7);
        case 5:
            return Parts(a3, 2, sysdata::GT5PreampFirst, 10);
        default:
            return none;
        }
    case FormatGT6:
        switch (a2) {
        case 0:
            return a3 == 0 ? SysDataRange{2, 5} : none;
        case 4:
            return Scales(a3);
        case 5:
            return Phrases(a3);
        case 6:
            return Parts(a3, 3, sysdata::GT6PreampFirst, 9);
        case 7:
            return Parts(a3, 2, sysdata::GT6OdDsFirst, 5);
        case 8:
            return Parts(a3, 3, sysdata::GT6WahFirst, 5);
        default:
            return none;
        }
    default:
        return none;
    }
}

} // namespace rw
