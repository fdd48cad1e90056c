/*
 * Edits a font through three lists and keeps the exact values of what the user left alone, as far
 * as the lists can show them. The constructor turns the start font into a selected row in each
 * list, and Chosen turns the rows back into a font. ShowFontDialog writes the result to the
 * caller's font only on OK.
 */
#include "shell/FontDialog.h"

#include <algorithm>
#include <cmath>

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace rw {

namespace {

constexpr int NormalWeight = 400;
constexpr int BoldWeight = 700;

const char* const StyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// Adds 2 for bold and 1 for italic, which must match the order of StyleNames: weight 700 with
// italic gives 3, "Bold Italic". A weight of 600 counts as Regular.
int StyleOf(const PatchFont& font) {
    return (font.Weight >= BoldWeight ? 2 : 0) + (font.Italic ? 1 : 0);
}

} // namespace

FontForm::FontForm(const PatchFont& start, QWidget* owner)
    : QDialog(owner), start_(start), faces_(new QFontComboBox(this)),
      styles_(new QListWidget(this)), sizes_(new QListWidget(this)) {
    setWindowTitle("Font");
    // Done before the signal below is connected, so it does not count as the user's pick.
    faces_->setCurrentFont(QFont(QString::fromStdString(start.Name)));
    // The box shows the nearest family the system has; only a face the user picks
    // replaces the one given.
    connect(faces_, &QFontComboBox::currentFontChanged, this, [this] { faceChosen_ = true; });
    for (const char* name : StyleNames) styles_->addItem(name);
    styles_->setCurrentRow(StyleOf(start));
    for (int size = SmallestFontSize; size <= LargestFontSize; ++size)
        sizes_->addItem(QString::number(size));
    // A size of 8.25 rounds to 8 and selects row 2; a size of 20 is held to 14, the last row.
    const int startSize =
        std::clamp(int(std::lround(start.Size)), SmallestFontSize, LargestFontSize);
    sizes_->setCurrentRow(startSize - SmallestFontSize);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    const auto label = [this, grid](const char* text, QWidget* buddy, int column) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, 0, column);
    };
    label("&Font:", faces_, 0);
    label("Font st&yle:", styles_, 1);
    label("&Size:", sizes_, 2);
    grid->addWidget(faces_, 1, 0, Qt::AlignTop);
    grid->addWidget(styles_, 1, 1);
    grid->addWidget(sizes_, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
}

PatchFont FontForm::Chosen() const {
    PatchFont font = start_;
    if (faceChosen_) font.Name = faces_->currentFont().family().toStdString();
    // What the user left alone keeps its exact value (a weight of 600, a size of 8.25).
    const int style = std::max(0, styles_->currentRow());
    // Compared with the row the start font gave, so a weight of 600 survives while Regular stays
    // selected; picking Italic sets it to 400.
    if (style != StyleOf(start_)) {
        font.Weight = style >= 2 ? BoldWeight : NormalWeight;
        font.Italic = (style & 1) != 0;
    }
    // A list without a current row gives -1, which is taken as its first row.
    const int size = SmallestFontSize + std::max(0, sizes_->currentRow());
    // A start size outside the list is replaced even when untouched, so 20 comes back as 14, while
    // 8.25 stays as long as 8 is selected.
    if (size != int(std::lround(start_.Size)) || start_.Size < SmallestFontSize ||
        start_.Size > LargestFontSize)
        font.Size = float(size);
    return font;
}

bool ShowFontDialog(PatchFont& font, QWidget* owner) {
    FontForm dialog(font, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    font = dialog.Chosen();
    return true;
}

} // namespace rw
