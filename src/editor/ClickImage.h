#pragma once
// A picture or caption of the editor window that takes left clicks: the block buttons and
// their captions, the switch boxes, the arrows and the help icon.

#include <QLabel>

namespace rw {

class ClickImage : public QLabel {
    Q_OBJECT
  public:
    explicit ClickImage(QWidget* parent = nullptr) : QLabel(parent) {}

  signals:
    void Clicked();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace rw
