#pragma once
// The colour dialog, opened on a colour with its custom colours shown; the sixteen
// custom colours (the CustomColours setting) change only when the user presses OK.

#include <cstdint>

class QWidget;

namespace rw {

// colour is a Windows colour value (red in the low byte); on OK it takes the chosen
// colour and True is returned. On Cancel nothing changes.
bool ShowColourDialog(int32_t& colour, QWidget* owner);

} // namespace rw
