#pragma once
// The check box, or with OptionGroup one radio button of a group: the boxes on the same host
// window with the same object name and another Index.

#include "controls/Properties.h"
#include "controls/TwipsWidget.h"

namespace rw {

class CheckRadio : public TwipsWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.CheckRadio")
  public:
    explicit CheckRadio(QWidget* parent = nullptr);

    bool Value() const { return value_; }
    // By code: raises no event, neither here nor on the boxes of the group it clears.
    void SetValue(bool value);
    void SetOptionGroup(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The box's place in its group, as a control array's index.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool ShowsTicked() const { return showsTicked_; }

    // The persisted properties, read in their order; see Properties.h.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

  signals:
    void Click(bool state);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void Show(bool ticked);

    bool value_ = false;
    bool optionGroup_ = false;
    bool enabled_ = true;
    int index_ = 0;
    bool showsTicked_ = false;
    bool leftPressed_ = false;
};

} // namespace rw
