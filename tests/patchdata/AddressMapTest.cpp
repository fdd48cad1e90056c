/*
 * Checks the arithmetic between bank and patch numbers and device addresses, in both directions,
 * and the ranges of system data an address stands for. User patches, the temporary patch and the
 * edit buffer are tried for the three models, along with addresses just outside the patch areas.
 * Unknown model 0 must give zero addresses, bank -1 or an empty range.
 */
#include "patchdata/AddressMap.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(AddressMap, UserPatchBasesAndTheirReadingBack) {
    struct Case {
        int model, bank, num;
        uint32_t base;
    };
    // GT-3 and GT-6 hold four patches a bank, GT-5 five. The running number goes into the second
    // byte, which holds seven bits and carries into the first: GT-3 bank 34, patch 3 is 34 * 4 + 3
    // = 139, or 128 + 11, giving 0x080B0000. GT-5 bank 3, patch 2 is 17, giving 0x07110000.
    const Case cases[] = {
        {FormatGT3, 0, 0, 0x07000000},  {FormatGT3, 3, 0, 0x070C0000},
        {FormatGT3, 31, 3, 0x077F0000}, {FormatGT3, 32, 0, 0x08000000},
        {FormatGT3, 34, 3, 0x080B0000}, {FormatGT5, 0, 0, 0x07000000},
        {FormatGT5, 3, 2, 0x07110000},  {FormatGT5, 19, 4, 0x07630000},
        {FormatGT6, 0, 0, 0x06000000},  {FormatGT6, 31, 3, 0x067F0000},
        {FormatGT6, 34, 3, 0x070B0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserPatchBase(c.model, c.bank, c.num), c.base) << c.model << " " << c.bank;
        const BankNum back = GetPatchBankNum(c.model, c.base >> 24, (c.base >> 16) & 0x7F);
        EXPECT_EQ(back.Bank, c.bank) << c.model << " " << c.bank;
        EXPECT_EQ(back.Num, c.num) << c.model << " " << c.bank;
    }
    EXPECT_EQ(UserPatchBase(0, 0, 0), 0u);
}

TEST(AddressMap, TemporaryPatchAndEditBuffer) {
    struct Case {
        int model;
        uint32_t temporary, edit;
    };
    for (const Case c :
         {Case{FormatGT3, 0x0B000000, 0x0C000000}, Case{FormatGT5, 0x0A000000, 0x0B000000},
          Case{FormatGT6, 0x0A000000, 0x0B000000}, Case{0, 0, 0}}) {
        EXPECT_EQ(TemporaryPatch(c.model), c.temporary);
        EXPECT_EQ(EditBuffer(c.model), c.edit);
        EXPECT_EQ(PatchBase(c.model, TempBank, 0), c.temporary);
    }
    // The temporary address must read back as TempBank, not as a user bank. Model 0 is left out
    // because it has no such address.
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const uint32_t t = TemporaryPatch(model);
        const BankNum back = GetPatchBankNum(model, t >> 24, (t >> 16) & 0x7F);
        EXPECT_EQ(back.Bank, TempBank) << model;
        EXPECT_EQ(back.Num, 0) << model;
    }
}

TEST(AddressMap, AddressesThatAreNoPatch) {
    struct Case {
        int model;
        uint8_t a1, a2;
    };
    // Several pairs lie one step past the last user patch: GT-3 0x08, 0x0C is number 140, which
    // would be bank 35, and GT-5 0x07, 0x64 is number 100, which would be bank 20. The edit
    // buffers, such as 0x0C on GT-3, are no patch either.
    const Case cases[] = {
        {FormatGT3, 0x0A, 0x00}, {FormatGT3, 0x08, 0x0C}, {FormatGT3, 0x06, 0x00},
        {FormatGT3, 0x0C, 0x00}, {FormatGT5, 0x07, 0x64}, {FormatGT5, 0x06, 0x7F},
        {FormatGT5, 0x0B, 0x00}, {FormatGT6, 0x0B, 0x00}, {FormatGT6, 0x07, 0x0C},
        {FormatGT6, 0x05, 0x00}, {0, 0x07, 0x00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPatchBankNum(c.model, c.a1, c.a2).Bank, -1)
            << c.model << " " << int(c.a1) << " " << int(c.a2);
}

TEST(AddressMap, SysDataRanges) {
    struct Case {
        int model;
        uint8_t a2, a3;
        int first, last;
    };
    // An address without data gives 0 to -1, so a loop from first to last runs zero times. For
    // GT-3, a2 of 4 steps by 12: a3 of 28 starts at 7 + 28 * 12 = 343. With a2 of 5 the step is 96
    // but a range spans 192, so neighbours overlap by half. The GT-5 ranges at a2 of 3 span 128
    // until the last, which is cut at 354.
    const Case cases[] = {
        {FormatGT3, 0, 0, 1, 5},        {FormatGT5, 0, 0, 1, 6},
        {FormatGT6, 0, 0, 2, 5},        {FormatGT3, 0, 1, 0, -1},
        {FormatGT3, 4, 0, 7, 18},       {FormatGT3, 4, 28, 343, 354},
        {FormatGT3, 4, 29, 0, -1},      {FormatGT6, 4, 28, 343, 354},
        {FormatGT3, 5, 0, 355, 546},    {FormatGT3, 5, 1, 451, 642},
        {FormatGT3, 5, 18, 2083, 2274}, {FormatGT3, 5, 19, 0, -1},
        {FormatGT6, 5, 18, 2083, 2274}, {FormatGT5, 5, 0, 2289, 2298},
        {FormatGT5, 3, 0, 7, 134},      {FormatGT5, 3, 1, 135, 262},
        {FormatGT5, 3, 2, 263, 354},    {FormatGT5, 3, 3, 0, -1},
        {FormatGT5, 4, 1, 2282, 2288},  {FormatGT5, 4, 2, 0, -1},
        {FormatGT5, 5, 1, 2299, 2308},  {FormatGT5, 6, 0, 0, -1},
        {FormatGT6, 6, 2, 2327, 2335},  {FormatGT6, 6, 3, 0, -1},
        {FormatGT6, 7, 1, 2341, 2345},  {FormatGT6, 8, 2, 2356, 2360},
        {FormatGT6, 8, 3, 0, -1},       {FormatGT3, 6, 0, 0, -1},
        {FormatGT6, 9, 0, 0, -1},       {0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        const SysDataRange r = GetSysDataRange(c.model, c.a2, c.a3);
        EXPECT_EQ(r.first, c.first) << c.model << " " << int(c.a2) << " " << int(c.a3);
        EXPECT_EQ(r.last, c.last) << c.model << " " << int(c.a2) << " " << int(c.a3);
    }
}
