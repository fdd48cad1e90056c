/*
 * Decides from a patch's own bytes which of its parameters currently apply. ParamInUse wraps the
 * bytes in a bounds-checked reader, answers the control-change pseudo-positions from 800 up first,
 * and sends the remaining positions to one rule function per model. A rule function names just the
 * positions that have a condition and reports the rest as in use. IsLayoutParam works from
 * separate lists of governing positions, so a rule and its list have to be changed together.
 */
#include "patchdata/LayoutRules.h"

#include "patchdata/Models.h"

#include <algorithm>
#include <array>

namespace rw {
namespace {

// Gives 0 for a position outside the data, so a rule can be evaluated on a short or empty patch,
// where it acts as if the governing byte were 0.
class Bytes {
  public:
    explicit Bytes(std::span<const uint8_t> d) : d_(d) {}
    int operator()(int k) const { return k >= 0 && k < static_cast<int>(d_.size()) ? d_[k] : 0; }

  private:
    std::span<const uint8_t> d_;
};

// The control-change knob of an assign applies when a source is a control change:
// the thresholds are the first source values shown as one.
bool AssignCCInUse(const Bytes& D, int unit, int n) {
    // Records are 16 bytes apart on the GT-3 and GT-5 and 12 on the GT-6. For n = 1 the GT-3 looks
    // at bytes 269 and 273, and one of them reaching its threshold is enough.
    switch (unit) {
    case FormatGT3:
        return D(253 + 16 * n) >= 7 || D(257 + 16 * n) >= 8;
    case FormatGT5:
        return D(220 + 16 * n) >= 8 || D(224 + 16 * n) >= 9;
    default:
        return D(306 + 12 * n) >= 6;
    }
}

bool GT3InUse(const Bytes& D, int pos) {
    // Eight 16-byte assign records fill 246 to 373. Position 274 is 28 bytes in, so n = 1 and off
    // = 12, and it applies only while byte 269, the source in that record, is 5.
    if (pos >= 246 && pos < 246 + 16 * 8) {
        const int n = (pos - 246) / 16, off = (pos - 246) % 16;
        const int source = D(253 + 16 * n);
        if (off == 12 || off == 13) return source == 5;
        if (off == 14 || off == 15) return source == 6;
        return true;
    }
    switch (pos) {
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        return D(10) == 0;
    case 17:
    case 18:
        return D(10) != 0;
    case 50:
        return D(49) != 11;
    case 62:
        return D(55) <= 2 || D(55) == 5 || D(55) == 6;
    case 81:
    case 82:
        return D(80) != 4;
    case 83:
        return D(80) == 4;
    case 88:
    case 92:
    case 93:
    case 94:
        return D(79) != 0;
    case 89:
    case 90:
        // Byte 88 itself applies only while byte 79 is nonzero, so its value counts only together
        // with that test.
        return D(79) != 0 && D(88) != 4;
    case 91:
        return D(79) != 0 && D(88) == 4;
    case 95:
        return D(80) == 4 || (D(88) == 4 && D(79) != 0);
    case 109:
        return D(108) == 1;
    case 115:
        return D(111) > 29;
    case 143:
    case 144:
        return D(142) < 2;
    case 145:
        return D(142) == 0;
    case 148:
        return D(142) == 1;
    case 156:
    case 157:
    case 168:
        return D(155) < 2;
    case 158:
    case 159:
        return D(155) == 0;
    case 181:
        return D(180) <= 90;
    case 182:
        return D(179) == 1;
    default:
        return true;
    }
}

bool GT5InUse(const Bytes& D, int pos) {
    // The GT-5 records start at 214 and have the source at offset 6 instead of 7; the conditional
    // pairs also sit one byte earlier than on the GT-3, at 11 to 14.
    if (pos >= 214 && pos < 214 + 16 * 8) {
        const int n = (pos - 214) / 16, off = (pos - 214) % 16;
        const int source = D(220 + 16 * n);
        if (off == 11 || off == 12) return source == 4;
        if (off == 13 || off == 14) return source == 5;
        return true;
    }
    switch (pos) {
    case 66:
        return D(59) <= 2 || D(59) == 5 || D(59) == 6;
    case 84:
    case 85:
        return D(83) != 4;
    case 86:
    case 87:
        return D(83) == 4;
    case 92:
    case 97:
    case 98:
    case 99:
    case 100:
        return D(82) != 0;
    case 93:
    case 94:
        return D(82) != 0 && D(92) != 4;
    case 95:
    case 96:
        return D(82) != 0 && D(92) == 4;
    case 101:
        return D(83) == 4 || (D(92) == 4 && D(82) != 0);
    case 114:
        return D(113) == 1;
    case 129:
    case 130:
        return D(128) < 2;
    case 131:
        return D(128) == 0;
    case 134:
        return D(128) == 1;
    case 149:
    case 150:
    case 161:
        return D(148) < 2;
    case 151:
    case 152:
        return D(148) == 0;
    case 166:
        return D(164) == 0;
    case 168:
        return D(164) == 1;
    case 171:
        return D(165) <= 2;
    case 172:
        return D(165) == 3;
    case 173:
        return D(165) <= 1;
    default:
        return true;
    }
}

bool GT6InUse(const Bytes& D, int pos) {
    switch (pos) {
    case 23:
    case 24:
    case 26:
    case 27:
    case 28:
        return D(22) == 0;
    case 75:
        // Values 9 to 14 and 18 to 29 of byte 68 hide this position: 16 shows it, 20 does not.
        return D(68) <= 8 || (D(68) >= 15 && D(68) <= 17) || D(68) >= 30;
    case 102:
        return D(101) == 1;
    case 118:
    case 119:
    case 120:
    case 121:
        return D(112) != 0;
    case 132:
    case 133:
    case 134:
    case 135:
    case 136:
    case 137:
        return D(124) != 0;
    case 168:
    case 169:
        return D(167) < 2;
    case 170:
        return D(167) == 0;
    case 173:
        return D(167) == 1;
    case 193:
    case 194:
    case 205:
        return D(192) < 2;
    case 195:
    case 196:
        return D(192) == 0;
    case 221:
        return D(220) <= 90;
    case 222:
        return D(219) == 1;
    default:
        return true;
    }
}

// The GT-3 and GT-6 lists hold each byte that the switch in their rule function reads. A new
// condition there on another byte needs its position added here, or IsLayoutParam answers false
// for it.
constexpr std::array<int, 12> kGT3Layout{10, 49, 55, 79, 80, 88, 108, 111, 142, 155, 179, 180};
constexpr std::array<int, 11> kGT5Layout{59, 82, 83, 86, 92, 95, 113, 128, 148, 164, 165};
constexpr std::array<int, 9> kGT6Layout{22, 68, 101, 112, 124, 167, 192, 219, 220};

template <std::size_t N> bool Contains(const std::array<int, N>& set, int pos) {
    return std::find(set.begin(), set.end(), pos) != set.end();
}

} // namespace

// Assigns count from 0, and ParamInUse divides the offset back to the same number, so both must
// use the same stride. Assign 2 gives 824 on the GT-6 and 832 on the GT-3.
int AssignCCPosition(int unit, int assign) {
    return 800 + (unit == FormatGT6 ? 12 : 16) * assign;
}

bool ParamInUse(std::span<const uint8_t> data, int pos, int unit) {
    if (!IsKnownModel(unit)) return false;
    const Bytes D(data);
    const int stride = unit == FormatGT6 ? 12 : 16;
    // Only whole multiples of the stride for eight assigns are pseudo-positions. On the GT-3, 816
    // is assign 1, while 808 and 928 go on to the rule function, whose default reports them in
    // use.
    if (pos >= 800 && (pos - 800) % stride == 0 && (pos - 800) / stride < 8)
        return AssignCCInUse(D, unit, (pos - 800) / stride);
    switch (unit) {
    case FormatGT3:
        return GT3InUse(D, pos);
    case FormatGT5:
        return GT5InUse(D, pos);
    // Unknown models were turned away above, so this case is the GT-6.
    default:
        return GT6InUse(D, pos);
    }
}

bool IsLayoutParam(int pos, int unit) {
    switch (unit) {
    case FormatGT3:
        return Contains(kGT3Layout, pos);
    case FormatGT5:
        return Contains(kGT5Layout, pos);
    case FormatGT6:
        return Contains(kGT6Layout, pos);
    default:
        return false;
    }
}

} // namespace rw
