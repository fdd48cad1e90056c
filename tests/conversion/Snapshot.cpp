/*
 * Builds one fixed patch per model and writes the difference of two patches as text, so that a
 * test can compare changed positions with a literal list. Each model's function lays marker values
 * over wide ranges first and then sets chosen fields; in the other order the markers would
 * overwrite them. The ranges leave out the chain, which keeps the constructor's order, and the
 * name, written last.
 */
#include "Snapshot.h"

#include "PatchBuilder.h"
#include "patchdata/Models.h"

namespace rw::test {

namespace {

// Values run from 1 to 97, never 0, so a cleared byte shows. 37 and 97 share no factor, so 97
// positions in a row all differ; position 23 with seed 11 gives 862 % 97 + 1 = 87.
void Markers(PatchBuilder& b, int from, int to, int seed) {
    for (int i = from; i <= to; ++i) b.Set(i, (i * 37 + seed) % 97 + 1);
}

cPatch Gt5(int seed) {
    PatchBuilder b(FormatGT5);
    Markers(b, 23, 341, seed);
    b.Bytes(0, {0x3, 0x7, 0xF, 0x5, 0, 0, 0, 0}); // TR, CS/LM, Loop and controllers off
    b.Set(24, 0).Set(33, 0).Set(42, 1).Set(54, 2).Set(59, 2).Set(68, 0).Set(81, 1);
    b.Set(86, 0).Set(95, 0).Bytes(164, {0, 0}).Set14(166, 500).Set(168, 0).Set(183, 0);
    b.Set(188, 1).Set(195, 48).Set(200, 1).Set(206, 2);
    // Harmonist and delay times in the ranges every model holds.
    b.Set14(88, 250).Set14(98, 120).Set14(124, 300);
    // Harmonies without the user-scale mark, voices a pitch shifter holds, the TR on/off.
    b.Set(83, 2).Set(87, 12).Set(92, 3).Set(96, 14).Set(184, 1);
    b.Set14(202, 10).Set14(204, 90).Set14(208, 20).Set14(210, 80);
    // The bytes no conversion reads.
    for (int i : {6, 23, 53, 68, 97, 171, 172, 173, 176, 187, 199, 201, 207, 212}) b.Set(i, 0);
    for (int k = 1; k <= 8; ++k) {
        const int s = Gt5Assign(k);
        // Targets 28 to 35 and the ranges differ by assign, so a swap of two assigns shows; bytes
        // not set here keep their markers.
        b.Set(s, 27 + k).Set(s + 1, 0).Set(s + 6, 0).Set(s + 10, 0).Set(s + 15, 0);
        b.Set14(s + 2, k).Set14(s + 4, 90 + k);
    }
    return b.Name("Marker Tone").Build();
}

cPatch Gt3(int seed) {
    PatchBuilder b(FormatGT3);
    Markers(b, 0, 207, seed);
    Markers(b, 231, 373, seed);
    // SFX on as FB, CS/LM off, every other block on; MOD as FL.
    b.Bytes(0, {1, 3}).Set(26, 0).Set(36, 1).Set(37, 1).Set(48, 1).Set(49, 2).Set(54, 1);
    b.Set(55, 2).Set(65, 1).Set(67, 1).Set(77, 1).Set(78, 1).Set(178, 1).Set(179, 0);
    b.Set(180, 25).Set(181, 0).Set(186, 1).Set(193, 1).Set(194, 1).Set(201, 40).Set(204, 1);
    // Written after the markers: the defaults make both ranges 0 to 100.
    b.Exp3(false, 1).Ctl3(false, 2);
    for (int k = 1; k <= 8; ++k) b.Set(Gt3Assign(k), 0).Set14(Gt3Assign(k) + 1, 39 + k);
    for (int k = 1; k <= 8; ++k) b.Set(Gt3Assign(k) + 7, 0).Set(Gt3Assign(k) + 11, 0);
    return b.Name("Marker Tone").Build();
}

cPatch Gt6(int seed) {
    PatchBuilder b(FormatGT6);
    Markers(b, 0, 249, seed);
    Markers(b, 277, 393, seed);
    // FX1 on as FB, FX2 as FL, every block on.
    b.Bytes(0, {1, 0, 6}).Set(42, 1).Set(44, 1).Set(59, 1).Set(61, 2).Set(66, 1).Set(68, 2);
    b.Set(77, 1).Set(82, 1).Set(93, 1).Set(95, 1).Set(217, 1).Set(219, 0).Set(220, 25);
    b.Set(221, 0).Set(226, 1).Set(234, 1).Set(236, 1).Set(243, 1).Set(246, 20);
    b.ExpPedal6(false, 0, 100).Set(280, 0).Ctl6(false, 2);
    for (int k = 1; k <= 8; ++k) b.Set(Gt6Assign(k), 0).Set14(Gt6Assign(k) + 2, 2 + k);
    for (int k = 1; k <= 8; ++k) b.Set(Gt6Assign(k) + 8, 0);
    return b.Name("Marker Tone 16ch").Build();
}

} // namespace

cPatch MarkerPatch(int model, int seed) {
    switch (model) {
    case FormatGT3:
        return Gt3(seed);
    case FormatGT5:
        return Gt5(seed);
    default:
        return Gt6(seed);
    }
}

// Lists runs of differing bytes in rising order: differences at 9, 17 and 18 give "9 17-18", and
// equal data gives the empty text. It compares data bytes over the full record size, not format or
// flags.
std::string ChangedPositions(const cPatch& a, const cPatch& b) {
    std::string out;
    int i = 0;
    while (i < PatchDataSize) {
        if (a.Data(i) == b.Data(i)) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < PatchDataSize && a.Data(last + 1) != b.Data(last + 1)) ++last;
        if (!out.empty()) out += ' ';
        out += std::to_string(i);
        if (last > i) out += '-' + std::to_string(last);
        i = last + 1;
    }
    return out;
}

} // namespace rw::test
