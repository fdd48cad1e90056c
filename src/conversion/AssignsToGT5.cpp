/*
 * Rewrites assigns in the GT-5's layout, target first. The source model's differences come in
 * through the mapping functions and the SourceAssigns positions.
 */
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
        // Gets the source model's target number, not the mapped one.
        targets.fixRange(from, value);
        // The range starts two bytes after the target here too, although the GT-5 target is a
        // single byte.
        Write14(p, target + 2 + 2 * n, value);
    }
    return true;
}

void WriteGT5Assigns(cPatch& p, const WorkingCopy& s, const TargetsToGT5& targets,
                     const SourceAssigns& from, const std::function<void(int from, int to)>& more) {
    for (int k = 1; k <= 8; ++k) {
        const int in = from.offset(k);
        const int out = GT5AssignOffset(k);
        // An assign without a GT-5 target is skipped whole: its switch, source and range in the
        // record are left as they were.
        if (!WriteGT5Target(p, s, targets, from.target + in, Gt5::AssignTarget + out)) continue;
        SetSwitch(p, GT5AssignSwitch(k), s[from.onOff + in] != 0);
        p.Data(Gt5::AssignSource + out, from.mapSource(s[from.source + in]));
        // The source mode and the source range.
        for (int n = 0; n < 3; ++n) p.Data(Gt5::AssignMode + out + n, s[from.source + in + 1 + n]);
        // Runs last, so it can replace what was just written.
        if (more) more(in, out);
    }
}

} // namespace rw
