#pragma once
// The patch editor: one frameless, shaped window over a working copy of one
// patch of a librarian window. Every change is stored in the working copy and
// sent to the unit's edit buffer at once; the owner's patch changes only on
// Exit. Cancel leaves it untouched and puts the unit back to it; Restore drops
// the working copy's changes and stays open. The pages are built from the page
// tables through the layout kit (PageLayout).

#include <QDialog>
#include <QFont>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "editor/EditorPictures.h"
#include "editor/EditorState.h"
#include "editor/PageLayout.h"
#include "editor/PageSteps.h"
#include "editor/TargetLists.h"
#include "editor/cCheckRadio.h"
#include "midi/MidiHost.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

namespace rw {

class Button49x21;
class ClickImage;
class DblVSlider;
struct EditorModel;
class MidiTransport;
class RKnob;
class RuleLine;
class VSlider;

class EditForm : public QDialog, public CheckPictures, public PageLayout, public IPedalTarget {
    Q_OBJECT
  public:
    // midi: where edits go; none sends nothing.
    explicit EditForm(MidiTransport* midi, QWidget* parent = nullptr);
    ~EditForm() override;

    // Binds the editor to a patch of theForm and reconfigures it for the patch's
    // model.
    void SetSource(PatchOwner& theForm, const cPatch& thePatch);

    // The name in the working copy; setting it sends nothing.
    QString PatchName() const;
    void SetPatchName(const QString& text);

    // The window's background picture, drawn unscaled behind the page and clipped
    // to it; a null picture leaves the plain background colour.
    void SetBackImage(const QPixmap& picture);
    // The window's outline: a rounded body with a round end on either side.
    void ApplyShape();

    void Restore_Click();
    void Save_Click(); // the Exit button
    void Cancel_Click();
    void BuildEffectPage(int16_t mode);
    void OnOff2_Click(int16_t index);
    void ShowOnOffButtons();
    void LeftScroll_Click();
    void RightScroll_Click();

    // The page controls' changes, stored in the working copy and sent at once.
    void RKnob1_Change(int16_t index, int32_t value);
    void VSlider1_Change(int16_t index, int16_t value);
    // group: a SwitchGroup; index: the box chosen, or 1 ticked and 0 not for one box.
    void CheckGroup_Click(int group, int16_t index);
    void NameEntry_Change();
    void RefreshParamInUse();
    void ToggleFxOnOff();

    // Pedal edit and the wheel.
    void GTEdit_Click();
    void LEDTimer_Timer();
    void EditForwards() override;
    void EditBackwards() override;
    void EditValue(uint8_t value) override;
    // amount: wheel notches, away from the user positive.
    void Scroll(int32_t amount);

    const EditorState& State() const { return s_; }
    EditorState& State() { return s_; }
    // Twips width of a text in the window's font; tests give a fixed one.
    void SetTextWidth(std::function<int(const QString&)> f) { textWidth_ = std::move(f); }
    // How a move of the window starts; tests count the calls.
    void SetMoveStarter(std::function<void()> f) { moveStarter_ = std::move(f); }
    // The page table of a model; tests give their own pages.
    void SetPageTable(std::function<std::span<const PageStep>(int)> f) {
        pageTable_ = std::move(f);
    }

    // Controls, by their names, for tests and the parts of the editor that
    // follow.
    QFrame* FXFrame() const { return fxFrame_; }
    QFrame* SubFxFrame() const { return subFxFrame_; }
    QLabel* FxSelLabel(int i) const { return fxSelLabel_[std::size_t(i)]; }
    ClickImage* OnOff2(int i) const { return onOff2_[std::size_t(i)]; }
    RKnob* RKnob1(int i) const { return knobs_[std::size_t(i)]; }
    QLabel* Label1(int i) const { return knobLabels_[std::size_t(i)]; }
    VSlider* VSlider1(int i) const { return sliders_[std::size_t(i)]; }
    QLabel* Label3(int i) const { return sliderLabels_[std::size_t(i)]; }
    QLabel* Label2(int i) const { return headings_[std::size_t(i)]; }
    RuleLine* Line1(int i) const { return headingRules_[std::size_t(i)]; }
    RuleLine* Line2(int i) const { return vRules_[std::size_t(i)]; }
    RuleLine* Line3() const { return hRule_; }
    QLabel* BackImage() const { return backImage_; }
    QLabel* Image1(int i) const { return corners_[std::size_t(i)]; }
    cCheckRadio* CheckGroup(int group) const { return groups_[std::size_t(group)]; }
    cCheckRadio* SubFxChecks() const { return subFxChecks_; }
    ClickImage* SubFxImage(int i) const { return subFxImages_[std::size_t(i)]; }
    QLabel* SubFxLabel(int i) const { return subFxLabels_[std::size_t(i)]; }
    ClickImage* LeftScroll() const { return leftScroll_; }
    ClickImage* RightScroll() const { return rightScroll_; }
    QLineEdit* NameEntry() const { return nameEntry_; }
    QComboBox* Combo(int i) const { return combos_[std::size_t(i - 1)]; }
    QLabel* AssLabel(int i) const { return assLabels_[std::size_t(i)]; }
    DblVSlider* DblVSlider1() const { return dblSlider1_; }
    QLabel* LED() const { return led_; }
    Button49x21* GTEditButton() const { return gtEdit_; }
    Button49x21* ExitButton() const { return save_; }
    Button49x21* CancelButton() const { return cancel_; }
    ClickImage* HelpImage() const { return image2_; }

    QPixmap CheckImage(int i) const override;

    // The layout kit.
    void SetupPage(int16_t width, int16_t height, std::string_view title) override;
    void PlaceKnob(int16_t index, int16_t left, int16_t top, int16_t colour, int16_t position,
                   int16_t labelWidth) override;
    void PlaceSlider(int16_t index, int16_t left, int16_t top, int16_t labelWidth,
                     int16_t position) override;
    void PlaceCheck(int group, int16_t left, int16_t top, int16_t position) override;
    void PlaceSectionLabel(int16_t index, int16_t left, int16_t width, int16_t top,
                           std::string_view text) override;
    void PlaceHLine(int16_t rightInset, int16_t left, int16_t top) override;
    void PlaceVLine(int16_t index, int16_t x) override;
    void SetBlockAddress(int32_t offset) override;
    void UpdateValueSign() override;
    void ShowChain() override;

    // The chain boxes. state: 0 a drag enters box index, 1 leaves it, 2 moves
    // over it.
    QLabel* FxBox(int i) const { return fxBoxes_[std::size_t(i)]; }
    QLabel* FxMaster(int i) const { return fxMasters_[std::size_t(i)]; }
    void FxBox_DragOver(int16_t index, int16_t state);
    // The box of slot source dropped onto the box of slot index.
    void FxBox_DragDrop(int16_t index, int16_t source);
    void Form_DragDrop();

    // The assign block: loading assign AssignNo, its source controls, the items'
    // on states, the curve; the target, source and trigger lists and the two
    // range sliders.
    void ShowAssign();
    void ShowAssignSource();
    void ShowAssignStates();
    void DrawAssignCurve();
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    void DblVSlider1_Change();
    void DblVSlider2_Change();
    DblVSlider* DblVSlider2() const { return dblSlider2_; }
    QLabel* Picture1() const { return picture1_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override; // Escape does nothing

  private:
    // Centres the window on the window that owns it, on the screen.
    void CentreOnOwner();
    void CreateFrame();
    void CreateBlockRow();
    void CreateTypeRow();
    void CreatePage();
    void CreateGroups();
    void CreateMaster();
    void CreateChain();
    void ConfigureChain(const EditorModel& m);
    bool ChainBlockOn(uint8_t id) const;
    QString FxShortName(uint8_t id) const;
    void PaintChainBox(int i);
    int16_t ChainBoxAt(QPoint framePoint) const;
    bool ChainMouse(QObject* watched, QEvent* event);
    int AssignTargetPos() const;
    int TargetRangePos() const;
    int SourceRangePos() const;
    int WordAt(int pos) const;
    // Whether positions pos to pos + bytes - 1 lie in the record: a control bound
    // anywhere else edits nothing.
    static bool InRecord(int pos, int bytes = 1) {
        return pos >= 0 && pos + bytes <= PatchDataSize;
    }
    void StoreByte(int pos, int value);
    void StoreWord(int pos, int value);
    TargetFields Fields() const;
    void KeepFields(const TargetFields& f);
    void ShowTargetList(int combo);
    void SelectInCombo(int combo, int index);
    std::string TargetKey() const;
    void FillSubCombo();
    void FillParamCombo();
    void LoadTargetLists();
    void LoadCurTypes();
    void ResetAssignLayout();
    // A list with its caption above it (caption -1: none); a range slider with its two
    // captions beside it.
    void PlaceList(int combo, int caption, int left, int top);
    void PlaceRange(DblVSlider* slider, int firstCaption, int left);
    void PlaceTargetLists(int left);
    void PlaceSourceRange(int left, const char* caption);
    void ShowSourceRange();
    // False when PageCode is no assign page, or names an assign without a record.
    bool BuildAssignPage();
    void ShowNoPage();
    void ConfigureModel();
    void Leave();
    void SwitchOffPedalEdit();
    void BeginMove();
    bool OnMoveEdge(QPointF pixels) const;
    void SetSubFxStyle(int16_t family);
    void ShowSubFxNames();
    void SubFxChecks_Click(int16_t index);
    int16_t ParamMax(int pos) const;
    QString ParamName(int pos) const;
    bool InUse(int pos) const;
    int16_t KnobPosition(int index) const;
    // The position a switch group edits: on an assign page that of the assign shown.
    int GroupPosition(int group) const;
    void SendParam(int pos, int16_t value);
    bool AnyKnobShown() const;
    void PickFirstKnob();
    void StepEditKnob(int step);
    void ClearWheelTargets();

    EditorState s_;
    MidiTransport* midi_;
    RKnob* wheelKnob_ = nullptr;
    VSlider* wheelSlider_ = nullptr;
    DblVSlider* wheelDblSlider_ = nullptr;
    std::function<int(const QString&)> textWidth_;
    std::function<void()> moveStarter_;
    std::function<std::span<const PageStep>(int)> pageTable_;
    QPoint manualMoveFrom_;
    bool manualMove_ = false;

    std::array<QLabel*, 4> frame_{}; // top, bottom, left, right
    // Pictures not drawn yet: the frame pieces, the icons and the corner marks.
    std::vector<std::pair<QLabel*, EditorPicture>> pictures_;
    std::optional<QFont> nameFont_; // the name box's font, not taken yet
    std::array<QLabel*, 16> fxSelLabel_{};
    std::array<ClickImage*, 15> onOff2_{};
    Button49x21* restore_ = nullptr;
    Button49x21* gtEdit_ = nullptr;
    Button49x21* save_ = nullptr;
    Button49x21* cancel_ = nullptr;
    QLabel* led_ = nullptr;
    ClickImage* image2_ = nullptr;
    QTimer* ledTimer_ = nullptr;
    QFrame* buttonFrame_ = nullptr;
    QFrame* subFxFrame_ = nullptr;
    QFrame* masterFrame_ = nullptr;
    QFrame* fxFrame_ = nullptr;
    QLabel* backImage_ = nullptr;
    std::array<QLabel*, 4> corners_{};
    std::array<RKnob*, 13> knobs_{};
    std::array<QLabel*, 13> knobLabels_{};
    std::array<VSlider*, 3> sliders_{};
    std::array<QLabel*, 3> sliderLabels_{};
    std::array<QLabel*, 4> headings_{};
    std::array<RuleLine*, 14> headingRules_{}; // 0 to 3 and 10 to 13 used
    std::array<RuleLine*, 4> vRules_{};
    RuleLine* hRule_ = nullptr;
    std::array<QComboBox*, 5> combos_{};
    std::array<QLabel*, 10> assLabels_{};     // captions of the assign lists and sliders
    std::array<TargetList, 3> targetLists_{}; // what Combo1 to Combo3 show
    DblVSlider* dblSlider1_ = nullptr;
    DblVSlider* dblSlider2_ = nullptr;
    QLabel* picture1_ = nullptr;
    QLineEdit* nameEntry_ = nullptr;
    std::array<QLabel*, 15> fxBoxes_{};
    std::array<QLabel*, 15> fxMasters_{};
    QLabel* fxOut_ = nullptr;
    RuleLine* fxLine_ = nullptr;
    QLabel* dragOutline_ = nullptr;
    int16_t dragFrom_ = -1; // the slot being dragged, -1 for none
    int16_t dragOver_ = -1; // the box the drag is over
    QPoint dragGrab_;       // where the box was pressed, from its corner
    std::array<ClickImage*, 10> subFxImages_{};
    std::array<QLabel*, 10> subFxLabels_{};
    ClickImage* leftScroll_ = nullptr;
    ClickImage* rightScroll_ = nullptr;
    cCheckRadio* subFxChecks_ = nullptr;
    std::array<cCheckRadio*, SwitchGroupCount> groups_{};
    std::array<QLabel*, SwitchGroupCount> groupCaptions_{}; // the label carrying the Tag
    std::vector<QLabel*> groupLabels_;                      // every box and caption label
};

} // namespace rw
