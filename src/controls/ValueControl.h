#pragma once
// The widget side the value controls share: the model, the setters that repaint, the end of
// a drag on release or focus loss, and the repaint and Change after a user's edit. Each
// control adds its drawing, its mouse rules and its Change signal.

#include "controls/Backdrop.h"
#include "controls/TwipsWidget.h"
#include "controls/ValueModel.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <concepts>
#include <cstdint>
#include <utility>

namespace rw {

template <class M> class ValueControl : public TwipsWidget {
  public:
    int16_t Max() const { return model_.Max(); }
    void SetMax(int16_t max) {
        model_.SetMax(max);
        update();
    }
    int16_t TFormat() const { return model_.TFormat(); }
    void SetTFormat(int16_t format) {
        model_.SetTFormat(format);
        update();
    }
    void SetPType(int16_t modelCode) { model_.SetPType(modelCode); }

    // The one-value controls' value.
    int32_t Value() const requires std::derived_from<M, ValueModel> { return model_.Value(); }
    void SetValue(int32_t value) requires std::derived_from<M, ValueModel> {
        model_.SetValue(value);
        update();
    }

    const M& Model() const { return model_; }

  protected:
    // makeModel(twipsPerPixel) builds the model once the screen's twips per pixel are known.
    template <class MakeModel>
    ValueControl(QSize twips, QWidget* parent, MakeModel makeModel)
        : TwipsWidget(twips, parent), model_(makeModel(TwipsPerPixel())) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
    }

    // A model setter, then a repaint.
    template <class... Args, class... Values>
    void SetAndRepaint(void (M::*set)(Args...), Values&&... values) {
        (model_.*set)(std::forward<Values>(values)...);
        update();
    }

    // Emits the control's own Change signal.
    virtual void EmitChange() = 0;

    // Repaints after a user's press, drag or scroll, and emits Change when the value moved.
    void Changed(bool changed) {
        update();
        if (changed) EmitChange();
    }

    // A press on the value label steps the value; anywhere else the model's press rules apply.
    void PressLabelOrTrack(QMouseEvent* e,
                           const QRect& labelPlace) requires std::derived_from<M, ValueModel> {
        const QPointF at = ToTwips(e->position());
        const bool left = e->button() == Qt::LeftButton;
        if (Contains(labelPlace, at))
            Changed(model_.LabelPress(left));
        else
            Changed(model_.Press(left, at.x(), at.y()));
    }

    // The editor's picture named "BackImage" under the control, or else its container's colour.
    void PaintEditorBackdrop(QPainter& p) const {
        if (!PaintImageBackdrop(p, *this, "BackImage")) p.fillRect(rect(), AmbientColour(*this));
    }

    void mouseReleaseEvent(QMouseEvent*) override { model_.EndDrag(); }
    void focusOutEvent(QFocusEvent* e) override {
        model_.EndDrag();
        TwipsWidget::focusOutEvent(e);
    }

    M model_;
};

} // namespace rw
