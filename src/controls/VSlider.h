/*
 * Connects the slider model to Qt. Property setters and scrolling go to the model and repaint;
 * Change is emitted only when a user's edit has moved the value, so setting a value from code
 * stays silent.
 */
#pragma once
// The editor's short vertical fader with its value text under the track.

#include "controls/Properties.h"
#include "controls/VSliderModel.h"
#include "controls/ValueControl.h"

namespace rw {

class VSlider : public ValueControl<VSliderModel> {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.VSlider")
  public:
    explicit VSlider(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    bool Enabled() const { return model_.Enabled(); }
    // Goes through SetAndRepaint rather than Changed, so no Change is emitted.
    void SetEnabled(bool enabled) { SetAndRepaint(&VSliderModel::SetEnabled, enabled); }
    int16_t LabelWidth() const { return model_.LabelWidth(); }
    void SetLabelWidth(int16_t code) { SetAndRepaint(&VSliderModel::SetLabelWidth, code); }
    // Repaints even when the value is already at its limit, but then emits no Change.
    void Scroll(int32_t amount) { Changed(model_.Scroll(amount)); }

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    void Change(int16_t v);
    void MouseMove();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QRect LabelPlace() const;
    // Called from Changed; the model's 32-bit value is narrowed to the signal's 16 bits.
    void EmitChange() override { emit Change(static_cast<int16_t>(model_.Value())); }
};

} // namespace rw
