#pragma once
// The horizontal fader with five ticks under its track and its value text to the right.

#include "controls/HSliderModel.h"
#include "controls/Properties.h"
#include "controls/ValueControl.h"

namespace rw {

class HSlider : public ValueControl<HSliderModel> {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.HSlider")
  public:
    explicit HSlider(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    // Colours as text: decimal, or "&H" with six hexadecimal digits and "&".
    QString TickColour() const;
    void SetTickColour(const QString& text);
    QString BackColour() const;
    void SetBackColour(const QString& text);

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    void Change(int16_t v);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void EmitChange() override { emit Change(static_cast<int16_t>(model_.Value())); }

    int32_t tickColour_ = 0xFFFFFF;
    int32_t backColour_ = 0;
};

} // namespace rw
