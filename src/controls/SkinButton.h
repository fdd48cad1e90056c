#pragma once
// The skinned push buttons. One behaviour in three face sizes; Button49x21 also lays its
// face over the host's top picture and has a colour of its own for hosts without one.

#include "controls/ButtonModel.h"
#include "controls/Properties.h"
#include "controls/TwipsWidget.h"

#include <QString>

namespace rw {

class SkinButton : public TwipsWidget {
    Q_OBJECT
  public:
    QString ButtonText() const { return text_; }
    void SetButtonText(const QString& text);
    bool Enabled() const { return model_.Enabled(); }
    void SetEnabled(bool enabled) { model_.SetEnabled(enabled); }
    bool ShowsDown() const { return model_.ShowsDown(); }

    // The persisted properties, read in their order; see Properties.h.
    virtual void ReadProperties(const PropertyBag& bag);
    virtual PropertyBag WriteProperties() const;

  signals:
    void Click();

  protected:
    SkinButton(QSize face, int captionTop, QWidget* parent);

    // Fills the surface behind the face; the 49x21 and the other two differ.
    virtual void PaintBackdrop(QPainter& p) = 0;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QSize face_;
    int captionTop_;
    QString text_;
    ButtonModel model_;
};

// Faces on the host window's own picture, or on the ambient colour.
class PlainSkinButton : public SkinButton {
    Q_OBJECT
  protected:
    using SkinButton::SkinButton;
    void PaintBackdrop(QPainter& p) override;
};

class Button49x21 : public SkinButton {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.Button49x21")
  public:
    explicit Button49x21(QWidget* parent = nullptr);

    // Text: decimal, or "&H" with six hexadecimal digits and "&"; -1 takes the ambient colour.
    QString BackColour() const;
    void SetBackColour(const QString& text);
    int32_t BackColourValue() const { return backColour_; }

    void ReadProperties(const PropertyBag& bag) override;
    PropertyBag WriteProperties() const override;

  protected:
    void PaintBackdrop(QPainter& p) override;

  private:
    int32_t backColour_ = -1;
};

class Button53x21 : public PlainSkinButton {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.Button53x21")
  public:
    explicit Button53x21(QWidget* parent = nullptr);
};

class Button65x25 : public PlainSkinButton {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "Rigwright.Button65x25")
  public:
    explicit Button65x25(QWidget* parent = nullptr);
};

} // namespace rw
