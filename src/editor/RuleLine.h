#pragma once
// One rule of a page: a straight line between two points given in twips inside its
// parent. The widget covers the line and draws it.

#include <QLine>
#include <QWidget>

namespace rw {

class RuleLine : public QWidget {
    Q_OBJECT
  public:
    explicit RuleLine(QWidget* parent = nullptr);

    void SetLine(int x1, int y1, int x2, int y2);
    QLine Line() const { return line_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QLine line_;
};

} // namespace rw
