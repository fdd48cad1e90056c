#include "conversion/AssignsToGT5.h"

#include "conversion/AssignPlaces.h"
#include "conversion/ConversionErrors.h"
#include "conversion/GT5Switches.h"
#include "conversion/TargetRanges.h"

namespace rw {

bool WriteGT5Target(cPatch& p, const WorkingCopy& s, const TargetsToGT5& targets, int source,
                    int target) {
    const int from = s.Word(source);
    const int mapped = targets.map(from);
    if (mapped == NoTarget) {
        SetFlag(p, ConversionBit::AssignTarget);
        return false;
    }
    p.Data(target, static_cast<uint8_t>(mapped));
    for (int n = 0; n < 2; ++n) {
        auto value = static_cast<int16_t>(s.Word(source + 2 + 2 * n));
        targets.fixRange(from, value);
        Write14(p, target + 2 + 2 * n, value);
    }
    return true;
}

void WriteGT5Assigns(cPatch& p, const WorkingCopy& s, const TargetsToGT5& targets,
                     const SourceAssigns& from, const std::function<void(int from, int to)>& more) {
    for (int k = 1; k <= 8; ++k) {
        const int in = from.base(k);
        const int out = GT5AssignBase(k);
        if (!WriteGT5Target(p, s, targets, in + from.target, out)) continue;
        SetSwitch(p, GT5AssignSwitch(k), s[in] != 0);
        p.Data(out + 6, from.mapSource(s[in + from.source]));
        for (int n = 0; n < 3; ++n) p.Data(out + 7 + n, s[in + from.source + 1 + n]);
        if (more) more(in, out);
    }
}

} // namespace rw
