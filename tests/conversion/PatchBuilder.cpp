/*
 * Writes bytes into one patch record at fixed positions; each setter returns the same builder, so
 * calls chain until Build copies the record out. The setters all come down to Set for one byte,
 * with Set14 splitting larger values over two. Later writes win, so a broad fill must come before
 * the fields it covers.
 */
#include "PatchBuilder.h"

#include "patchdata/Models.h"

namespace rw::test {

namespace {

struct Bit {
    int byte;
    // The bit's value, not its number: TR is {1, 8}, bit 3 of byte 1. BlockBits is indexed by B5
    // and must keep its order.
    int mask;
};

// GT-5 switch bytes, bit 0 = 1h: byte 0 RVB, Mstr; byte 1 MOD, DD, CE, TR; byte 2 OD/DS,
// PRE, SP, EQ; byte 3 FB/SG, CS/LM, WAH, Loop.
constexpr Bit BlockBits[] = {{3, 1}, {3, 2}, {3, 4}, {3, 8}, {2, 1}, {2, 2}, {2, 4},
                             {2, 8}, {1, 1}, {1, 2}, {1, 4}, {1, 8}, {0, 1}, {0, 2}};

struct ChainPlace {
    int first;
    int count;
};

ChainPlace ChainOf(int model) {
    switch (model) {
    case FormatGT3:
        return {208, 12};
    case FormatGT5:
        return {8, 15};
    default:
        return {250, 11};
    }
}

} // namespace

PatchBuilder::PatchBuilder(int model) : model_(model) {
    patch_.PatchFormat(static_cast<int16_t>(model));
    const ChainPlace c = ChainOf(model);
    for (int k = 0; k < c.count; ++k) patch_.Data(c.first + k, static_cast<uint8_t>(k));
}

// Keeps the low eight bits only: 256 is stored as 0.
PatchBuilder& PatchBuilder::Set(int position, int value) {
    patch_.Data(position, static_cast<uint8_t>(value));
    return *this;
}

// High part first: 300 becomes 2 and 44, which Word joins again. Both bytes stay below 128 for
// values from 0 to 16383.
PatchBuilder& PatchBuilder::Set14(int position, int value) {
    return Set(position, value / 128).Set(position + 1, value % 128);
}

PatchBuilder& PatchBuilder::Bytes(int position, std::initializer_list<int> values) {
    for (int v : values) Set(position++, v);
    return *this;
}

// The count is not checked: a sixteenth entry on the GT-5 would land on byte 23, behind the chain.
PatchBuilder& PatchBuilder::Chain(std::initializer_list<int> entries) {
    return Bytes(ChainOf(model_).first, entries);
}

// Pads a short name with spaces and cuts a long one at the field's length.
PatchBuilder& PatchBuilder::Name(std::string_view name) {
    const NameField f = PatchNameField(model_);
    for (int k = 0; k < f.length; ++k) {
        Set(f.start + k, k < static_cast<int>(name.size()) ? name[static_cast<size_t>(k)] : ' ');
    }
    return *this;
}

PatchBuilder& PatchBuilder::On(B5 block) {
    const Bit b = BlockBits[static_cast<int>(block)];
    return Set(b.byte, patch_.Data(b.byte) | b.mask);
}

// The switch is ORed in because byte 7 also holds the CTL's; false leaves the bit as it was.
PatchBuilder& PatchBuilder::Exp5(bool on, int target, int minimum, int maximum) {
    if (on) Set(7, patch_.Data(7) | 1);
    return Set(200, target).Set14(202, minimum).Set14(204, maximum);
}

PatchBuilder& PatchBuilder::Ctl5(bool on, int target, int minimum, int maximum) {
    if (on) Set(7, patch_.Data(7) | 2);
    return Set(206, target).Set14(208, minimum).Set14(210, maximum);
}

// Switches of assigns 1 to 4 sit in byte 5, those of 5 to 8 in byte 4: k = 6 sets mask 2 of byte
// 4.
PatchBuilder& PatchBuilder::Assign5(int k, bool on, int target, int minimum, int maximum,
                                    int source) {
    const int byte = k <= 4 ? 5 : 4;
    if (on) Set(byte, patch_.Data(byte) | (1 << ((k - 1) % 4)));
    const int s = Gt5Assign(k);
    return Set(s, target).Set14(s + 2, minimum).Set14(s + 4, maximum).Set(s + 6, source);
}

// The switch has a whole byte here, so false does turn it off.
PatchBuilder& PatchBuilder::Exp3(bool on, int target, int minimum, int maximum) {
    return Set(231, on).Set14(232, target).Set14(234, minimum).Set14(236, maximum);
}

PatchBuilder& PatchBuilder::Ctl3(bool on, int target, int minimum, int maximum) {
    return Set(238, on).Set14(239, target).Set14(241, minimum).Set14(243, maximum);
}

PatchBuilder& PatchBuilder::Assign3(int k, bool on, int target, int minimum, int maximum,
                                    int source) {
    const int g = Gt3Assign(k);
    return Set(g, on)
        .Set14(g + 1, target)
        .Set14(g + 3, minimum)
        .Set14(g + 5, maximum)
        .Set(g + 7, source);
}

PatchBuilder& PatchBuilder::ExpPedal6(bool on, int lower, int upper) {
    return Set(277, on).Set(278, lower).Set(279, upper);
}

PatchBuilder& PatchBuilder::Ctl6(bool on, int target, int minimum, int maximum) {
    return Set(289, on).Set14(291, target).Set14(293, minimum).Set14(295, maximum);
}

PatchBuilder& PatchBuilder::Assign6(int k, bool on, int target, int minimum, int maximum,
                                    int source) {
    const int a = Gt6Assign(k);
    return Set(a, on)
        .Set14(a + 2, target)
        .Set14(a + 4, minimum)
        .Set14(a + 6, maximum)
        .Set(a + 8, source);
}

int Word(const cPatch& patch, int position) {
    return patch.Data(position) * 128 + patch.Data(position + 1);
}

} // namespace rw::test
