#pragma once
// The editor's rotary knob: turned by dragging, stepped by clicks on its value label and by
// Scroll, with the value text under it.

#include "controls/KnobModel.h"
#include "controls/Properties.h"
#include "controls/TwipsWidget.h"

namespace rw {

class RKnob : public TwipsWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.RKnob")
  public:
    explicit RKnob(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return model_.Max(); }
    void SetMax(int16_t max);
    int16_t TFormat() const { return model_.TFormat(); }
    void SetTFormat(int16_t format) { model_.SetTFormat(format); }
    void SetPType(int16_t modelCode) { model_.SetPType(modelCode); }
    int32_t Value() const { return model_.Value(); }
    void SetValue(int32_t value);
    bool Off() const { return model_.Off(); }
    void SetOff(bool off);
    int16_t Color() const { return model_.Colour(); }
    void SetColor(int16_t colour);
    int16_t LabelWidth() const { return model_.LabelWidth(); }
    void SetLabelWidth(int16_t code);
    bool Quantize() const { return model_.Quantize(); }
    void SetQuantize(bool on) { model_.SetQuantize(on); }
    void ToggleColour();
    void RestoreColour();
    void Scroll(int32_t amount);

    const KnobModel& Model() const { return model_; }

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
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QRect LabelPlace() const;
    void Changed(bool changed);

    KnobModel model_;
};

} // namespace rw
