#pragma once
// The editor's short vertical fader with its value text under the track.

#include "controls/Properties.h"
#include "controls/TwipsWidget.h"
#include "controls/VSliderModel.h"

namespace rw {

class VSlider : public TwipsWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.VSlider")
  public:
    explicit VSlider(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return model_.Max(); }
    void SetMax(int16_t max);
    int16_t TFormat() const { return model_.TFormat(); }
    void SetTFormat(int16_t format) { model_.SetTFormat(format); }
    void SetPType(int16_t modelCode) { model_.SetPType(modelCode); }
    int32_t Value() const { return model_.Value(); }
    void SetValue(int32_t value);
    bool Enabled() const { return model_.Enabled(); }
    void SetEnabled(bool enabled);
    int16_t LabelWidth() const { return model_.LabelWidth(); }
    void SetLabelWidth(int16_t code);
    void Scroll(int32_t amount);

    const VSliderModel& Model() const { return model_; }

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
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QRect LabelPlace() const;
    void Changed(bool changed);

    VSliderModel model_;
};

} // namespace rw
