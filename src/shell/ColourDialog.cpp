#include "shell/ColourDialog.h"

#include <QColorDialog>

#include "controls/WinColour.h"
#include "shell/Settings.h"

namespace rw {

namespace {

constexpr int CustomCount = 16;

int32_t StoredCustom(int i) {
    const auto* b = &Settings.CustomColours[std::size_t(i) * 4];
    return int32_t(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
}

void StoreCustom(int i, int32_t colour) {
    auto* b = &Settings.CustomColours[std::size_t(i) * 4];
    for (int k = 0; k < 4; ++k) b[k] = uint8_t(uint32_t(colour) >> (8 * k));
}

// The dialog's custom colours live for the whole program: each opening starts from the
// setting, so what a cancelled dialog added is gone.
void LoadCustomColours() {
    for (int i = 0; i < CustomCount; ++i)
        QColorDialog::setCustomColor(i, FromWinColour(StoredCustom(i)));
}

} // namespace

bool ShowColourDialog(int32_t& colour, QWidget* owner) {
    LoadCustomColours();
    QColorDialog dialog(FromWinColour(colour), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        colour = ToWinColour(dialog.selectedColor());
        for (int i = 0; i < CustomCount; ++i)
            StoreCustom(i, ToWinColour(QColorDialog::customColor(i)));
    }
    LoadCustomColours();
    return accepted;
}

} // namespace rw
