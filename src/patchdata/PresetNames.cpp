/*
 * Works out which preset slot a user slot is a copy of, then reads that preset's bytes from the
 * model data to give its name or a whole patch. GT-3 and GT-6 slots are mapped by arithmetic, GT-5
 * slots by a table. Both readers map first and give up at the first missing byte.
 */
#include "patchdata/PresetNames.h"

#include <array>
#include <vector>

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/cPatch.h"

namespace rw {
namespace {

// The plan's largest bank is 49, so a signed byte holds either value.
struct Slot {
    int8_t bank;
    int8_t num;
};

// The GT-5 factory copy plan, by user bank and number.
constexpr std::array<std::array<Slot, 5>, 20> kGT5Plan{{
    {{{20, 0}, {31, 3}, {28, 0}, {36, 2}, {46, 0}}},
    {{{22, 2}, {31, 4}, {28, 1}, {37, 2}, {48, 0}}},
    {{{22, 3}, {32, 0}, {28, 2}, {40, 0}, {48, 1}}},
    {{{22, 4}, {32, 1}, {28, 3}, {42, 1}, {46, 1}}},
    {{{23, 0}, {32, 2}, {28, 4}, {43, 3}, {46, 2}}},
    {{{23, 1}, {32, 3}, {29, 0}, {44, 0}, {49, 4}}},
    {{{23, 2}, {32, 4}, {29, 1}, {35, 4}, {46, 3}}},
    {{{23, 3}, {33, 0}, {29, 2}, {37, 1}, {49, 2}}},
    {{{23, 4}, {33, 1}, {29, 3}, {39, 1}, {46, 4}}},
    {{{24, 0}, {33, 2}, {29, 4}, {41, 1}, {48, 4}}},
    {{{24, 1}, {33, 3}, {30, 0}, {42, 3}, {47, 0}}},
    {{{24, 2}, {33, 4}, {30, 1}, {44, 1}, {49, 3}}},
    {{{24, 3}, {34, 0}, {30, 2}, {35, 1}, {47, 1}}},
    {{{24, 4}, {34, 1}, {30, 3}, {38, 0}, {48, 3}}},
    {{{25, 0}, {34, 2}, {30, 4}, {39, 0}, {47, 2}}},
    {{{25, 1}, {34, 3}, {27, 0}, {41, 4}, {49, 0}}},
    {{{25, 2}, {34, 4}, {27, 1}, {44, 3}, {47, 3}}},
    {{{26, 4}, {31, 0}, {27, 2}, {40, 3}, {48, 2}}},
    {{{20, 2}, {31, 1}, {27, 3}, {40, 4}, {47, 4}}},
    {{{20, 3}, {31, 2}, {27, 4}, {45, 4}, {49, 1}}},
}};

} // namespace

void MapUserSlotGT3(int16_t& bank, int16_t& num) {
    if (bank >= 0 && bank <= 2) {
        bank = static_cast<int16_t>(bank + 35);
    } else if (bank >= 3 && bank <= 34) {
        // num is overwritten before bank is computed, so the formula needs the old values. User
        // slot (10, 1) gives num 11 % 4 = 3 and bank 2 + 12 + 37 = 51.
        const int b = bank, n = num;
        num = static_cast<int16_t>((b + 1) % 4);
        bank = static_cast<int16_t>((b + 1) / 4 + n * 12 + 37);
    }
}

void MapUserSlotGT6(int16_t& bank, int16_t& num) {
    // Only num 3 of these banks departs from the GT-3 rule. Odd banks count up from 72, even ones
    // from 78: bank 14 gives num 5 % 4 = 1 and bank 1 + 78 = 79.
    if (bank >= 3 && bank <= 34 && num == 3) {
        const int b = bank;
        num = static_cast<int16_t>(((b - 3) / 2) % 4);
        bank = static_cast<int16_t>((b - 3) / 8 + (b % 2 == 1 ? 72 : 78));
    } else {
        MapUserSlotGT3(bank, num);
    }
}

void MapUserSlotGT5(int16_t& bank, int16_t& num) {
    // Guards the table index; a slot outside the plan stays unchanged.
    if (bank < 0 || bank >= 20 || num < 0 || num > 4) return;
    const Slot s = kGT5Plan[bank][num];
    bank = s.bank;
    num = s.num;
}

// True means the model has a map, even if the slot lay outside it and was left alone.
bool MapUserSlot(int unit, int16_t& bank, int16_t& num) {
    switch (unit) {
    case FormatGT3:
        MapUserSlotGT3(bank, num);
        return true;
    case FormatGT5:
        MapUserSlotGT5(bank, num);
        return true;
    case FormatGT6:
        MapUserSlotGT6(bank, num);
        return true;
    default:
        return false;
    }
}

std::string PresetName(int16_t bank, int16_t num, int unit) {
    if (!IsKnownModel(unit)) return {};
    // Banks from UserBanks up are looked up as they stand.
    if (bank < UserBanks(unit)) MapUserSlot(unit, bank, num);
    const NameField field = PatchNameField(unit);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < field.length; ++i) {
        const auto b = ModelData().PresetByte(unit, bank, num, field.start + i);
        if (!b) return {};
        bytes.push_back(*b);
    }
    return PatchNameText(bytes.data(), field.length);
}

PatchPtr FactoryPatch(int unit, int16_t bank, int16_t num) {
    // The copies are mapped, so bank and num still name the user slot stamped on the patch below.
    int16_t b = bank, n = num;
    if (!MapUserSlot(unit, b, n)) return nullptr;
    auto patch = std::make_shared<cPatch>();
    // LastPosition is itself a valid index, hence the one added.
    const int m = LastPosition(unit) + 1;
    for (int i = 0; i < m; ++i) {
        const auto byte = ModelData().PresetByte(unit, b, n, i);
        if (!byte) return nullptr;
        patch->Data(i, *byte);
    }
    patch->Bank(bank);
    patch->Num(num);
    patch->PatchFormat(int16_t(unit));
    patch->OriginalPatchFormat(int16_t(unit));
    return patch;
}

} // namespace rw
