#include "conversion/GT6Harmony.h"

namespace rw {

void FitGT6Harmonist(cPatch& p, uint8_t voice1, uint8_t voice2) {
    if (p.Data(95) == 2 && voice1 < 4 && voice2 < 4) p.Data(95, 3);
    if (p.Data(125) > 3) p.Data(125, 3);
    if (p.Data(132) > 3) p.Data(132, 3);
    if (p.Data(95) == 2 && voice1 != 4) {
        p.Data(112, 0);
        p.Data(113, p.Data(118));
        p.Data(114, p.Data(119));
        p.Data(115, p.Data(120));
        p.Data(117, p.Data(121));
    }
    if (p.Data(95) == 2 && voice2 != 4) p.Data(112, 0);
}

} // namespace rw
