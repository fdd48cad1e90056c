#pragma once
// The details panel beside the grid: the current patch's number and name, the model,
// one line per effect block, the buttons that apply to the patch, and the unsaved
// marker. It shows what it is told; the window decides when.

#include <array>

#include <QFrame>

#include "librarian/PatchDetails.h"

class QLabel;

namespace rw {

class DropArea;
class SideButton;

class DetailsPanel : public QFrame {
    Q_OBJECT
  public:
    enum Button { Globals = 0, Harmonist = 1, AutoRiff = 2, Info = 3 };

    explicit DetailsPanel(QWidget* parent);

    void SetModel(int model);
    // The patch's lines and the buttons of its user items.
    void ShowDetails(const QString& patchNumberAndName, const PatchDetails& details);
    // No patch: empty lines, no number, and none of the buttons that belong to a patch.
    void ClearDetails();
    void SetSaveFlag(bool shown);

    QString OriPatchNum() const;
    QString DetailLine(int k) const;
    QString ModelCaption() const;
    QString BlockName(int k) const;
    // Whether line k's block name and box are shown.
    bool NameShown(int k) const;
    bool LineShown(int k) const;
    bool SaveFlagShown() const;
    SideButton* ButtonAt(int index) const { return buttons_[std::size_t(index)]; }
    // The bin a patch is dragged onto to delete it.
    DropArea* Bin() const { return bin_; }

  signals:
    void ButtonClicked(int index);
    void SaveFlagClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* oriPatchNum_;
    QLabel* label5_;
    QLabel* appImage_;
    QLabel* saveFlag_;
    std::array<QLabel*, DetailLines> label1_{};
    std::array<QLabel*, DetailLines> detailLabel_{};
    std::array<SideButton*, 4> buttons_{};
    DropArea* bin_ = nullptr;
};

} // namespace rw
