#pragma once
// A status-line panel that shows its whole text: on one line where its width holds it,
// else broken over as many lines as it needs (between words where it can be, inside a
// name too long for a line), so the status bar grows as tall as the text takes. A panel
// may also hold a fuller account, which its tooltip and a click on it show.

#include <QLabel>

namespace rw {

class StatusPanel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }
    // "" : none.
    void SetAccount(const QString& account);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The room for the text inside a panel that wide.
    int TextWidth(int panelWidth) const;
    // The status bar is as tall as its tallest panel's smallest height: the panel asks
    // for the height its lines take at its width.
    void FitHeight();

    QString whole_;
    QString account_;
};

} // namespace rw
