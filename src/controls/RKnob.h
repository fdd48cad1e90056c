#pragma once
// The editor's rotary knob: turned by dragging, stepped by clicks on its value label and by
// Scroll, with the value text under it.

#include "controls/KnobModel.h"
#include "controls/Properties.h"
#include "controls/ValueControl.h"

namespace rw {

class RKnob : public ValueControl<KnobModel> {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.RKnob")
  public:
    explicit RKnob(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    bool Off() const { return model_.Off(); }
    void SetOff(bool off) { SetAndRepaint(&KnobModel::SetOff, off); }
    int16_t Color() const { return model_.Colour(); }
    void SetColor(int16_t colour) { SetAndRepaint(&KnobModel::SetColour, colour); }
    int16_t LabelWidth() const { return model_.LabelWidth(); }
    void SetLabelWidth(int16_t code) { SetAndRepaint(&KnobModel::SetLabelWidth, code); }
    bool Quantize() const { return model_.Quantize(); }
    void SetQuantize(bool on) { model_.SetQuantize(on); }
    void ToggleColour() { SetAndRepaint(&KnobModel::ToggleColour); }
    void RestoreColour() { SetAndRepaint(&KnobModel::RestoreColour); }
    void Scroll(int32_t amount) { Changed(model_.Scroll(amount)); }

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    void Change(int32_t v);
    void MouseMove();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QRect LabelPlace() const;
    void EmitChange() override { emit Change(model_.Value()); }
};

} // namespace rw
