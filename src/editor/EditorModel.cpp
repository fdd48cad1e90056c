/*
 * Keeps one constant settings record per unit model and hands out a pointer to it by model code.
 * The initialisers are positional, so their order must follow the fields of EditorModel; two
 * swapped numbers could still compile.
 */
#include "editor/EditorModel.h"

#include "patchdata/Models.h"

namespace rw {

namespace {

// The chain numbers go together: the line ends at 90 plus 480 per box, here 90 + 480 * 12 = 5850,
// and "Out" starts 240 further on, at 6090. The other two records keep the same relation, so a new
// box count needs both positions changed.
const EditorModel GT3{FormatGT3,
                      0x0C000000,
                      1,
                      11,
                      12,
                      5850,
                      6090,
                      2,
                      {"SFX", "Comp/Lim", "Wah/AutoWah", "OD/DS", "Preamp/Spkr Sim", "EQ", "MOD",
                       "Delay", "Chorus", "Reverb", "NS/Master"},
                      {"EXP PEDAL", "CTL PEDAL", "SUB EXP PEDAL", "SUB CTL 1", "SUB CTL 2",
                       "Internal PEDAL", "Wave PEDAL", "MIDI"},
                      {"Patch Change", "EXP PEDAL-L", "EXP PEDAL-M", "EXP PEDAL-H", "CTL PEDAL",
                       "SUB EXP", "SUB CTL 1", "SUB CTL 2", "MIDI"}};

const EditorModel GT5{FormatGT5,
                      0x0B000000,
                      0,
                      11,
                      15,
                      7290,
                      7530,
                      25,
                      {"FB/SG", "Comp/Lim", "Wah/AutoWah", "Loop", "OD/DS", "PreAmp", "Speaker Sim",
                       "EQ", "MOD", "Delay", "Chorus", "Tremolo/Pan", "Reverb", "NS/Master"},
                      {"EXP PEDAL", "CTL PEDAL", "EXP/CTL 1", "EXP/CTL 2", "Internal PEDAL",
                       "Wave PEDAL", "MIDI Velocity", "MIDI Pitch Bend", "MIDI"},
                      {"Patch Change", "EXP PEDAL-L", "EXP PEDAL-M", "EXP PEDAL-H", "CTL PEDAL",
                       "EXP/CTL 1", "EXP/CTL 2", "MIDI Velocity", "MIDI Pitch Bend", "MIDI"}};

const EditorModel GT6{
    FormatGT6,
    0x0B000000,
    1,
    16,
    11,
    5370,
    5610,
    3,
    {"FX1", "Wah/AutoWah", "OD/DS", "Preamp/Spkr Sim", "EQ", "FX2", "Delay", "Chorus", "Reverb",
     "NS/Master"},
    {"EXP PEDAL", "EXP PEDAL SW", "CTL PEDAL", "SUB EXP PEDAL", "SUB CTL 1", "SUB CTL 2", "MIDI"},
    {}};

} // namespace

// The records last as long as the program and are not the caller's to free. Another code gives
// null, so test the result before use.
const EditorModel* EditorModelOf(int model) {
    switch (model) {
    case FormatGT3:
        return &GT3;
    case FormatGT5:
        return &GT5;
    case FormatGT6:
        return &GT6;
    default:
        return nullptr;
    }
}

} // namespace rw
