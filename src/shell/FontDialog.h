#pragma once
// The font dialog of the patch-box font: a face, a style and a size of 6 to 14 points.

#include <QDialog>

#include "shell/SettingsLayouts.h"

class QFontComboBox;
class QListWidget;

namespace rw {

constexpr int SmallestFontSize = 6;
constexpr int LargestFontSize = 14;

class FontForm : public QDialog {
    Q_OBJECT
  public:
    explicit FontForm(const PatchFont& start, QWidget* owner = nullptr);
    // The font as chosen; the character set is kept from the start.
    PatchFont Chosen() const;
    QListWidget* Sizes() const { return sizes_; }
    QListWidget* Styles() const { return styles_; }

  private:
    PatchFont start_;
    QFontComboBox* faces_;
    bool faceChosen_ = false;
    QListWidget* styles_;
    QListWidget* sizes_;
};

// Starts from font; on OK font takes the choice and True is returned.
bool ShowFontDialog(PatchFont& font, QWidget* owner);

} // namespace rw
