/*
 * Presents a RangeSliderModel as a Qt widget: getters read the model, and the setters for the two
 * values, label width and marker go through SetAndRepaint. Scroll and the mouse handlers pass the
 * model's answer to Changed instead.
 */
#pragma once
// The range slider: two knobs on one vertical track, each with its value text, and an
// optional marker line.

#include "controls/Properties.h"
#include "controls/RangeSliderModel.h"
#include "controls/ValueControl.h"

namespace rw {

class DblVSlider : public ValueControl<RangeSliderModel> {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.DblVSlider")
  public:
    explicit DblVSlider(QWidget* parent = nullptr,
                        LabelTextFunction labelText = DefaultLabelText());

    bool NonOverlap() const { return model_.NonOverlap(); }
    void SetNonOverlap(bool on) { model_.SetNonOverlap(on); }
    int32_t MinValue() const { return model_.MinValue(); }
    void SetMinValue(int32_t value) { SetAndRepaint(&RangeSliderModel::SetMinValue, value); }
    int32_t MaxValue() const { return model_.MaxValue(); }
    void SetMaxValue(int32_t value) { SetAndRepaint(&RangeSliderModel::SetMaxValue, value); }
    bool Enabled() const { return model_.Enabled(); }
    // The model's own flag, not QWidget::setEnabled, so Qt goes on delivering mouse events.
    void SetEnabled(bool enabled) { model_.SetEnabled(enabled); }
    int16_t LabelWidth() const { return model_.LabelWidth(); }
    void SetLabelWidth(int16_t code) { SetAndRepaint(&RangeSliderModel::SetLabelWidth, code); }
    int16_t VLine() const { return model_.VLine(); }
    // x is in twips; a negative x draws no line.
    void SetVLine(int16_t x) { SetAndRepaint(&RangeSliderModel::SetVLine, x); }
    void Scroll(int32_t amount) { Changed(model_.Scroll(amount)); }

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    // Carries no value: a receiver reads MinValue and MaxValue.
    void Change();
    // Raised for moves while no knob is dragged.
    void MouseMove();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QRect LabelPlace(int index) const;
    // Qt does not support signals in class templates, so ValueControl needs this override to raise
    // Change.
    void EmitChange() override { emit Change(); }
};

} // namespace rw
