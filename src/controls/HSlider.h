#pragma once
// The horizontal fader with five ticks under its track and its value text to the right.

#include "controls/HSliderModel.h"
#include "controls/Properties.h"
#include "controls/TwipsWidget.h"

namespace rw {

class HSlider : public TwipsWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.HSlider")
  public:
    explicit HSlider(QWidget* parent = nullptr, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return model_.Max(); }
    void SetMax(int16_t max);
    int16_t TFormat() const { return model_.TFormat(); }
    void SetTFormat(int16_t format);
    int32_t Value() const { return model_.Value(); }
    void SetValue(int32_t value);
    // Colours as text: decimal, or "&H" with six hexadecimal digits and "&".
    QString TickColour() const;
    void SetTickColour(const QString& text);
    QString BackColour() const;
    void SetBackColour(const QString& text);

    const HSliderModel& Model() const { return model_; }

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    void Change(int16_t v);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void Changed(bool changed);

    HSliderModel model_;
    int32_t tickColour_ = 0xFFFFFF;
    int32_t backColour_ = 0;
};

} // namespace rw
