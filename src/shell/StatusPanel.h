#pragma once
// A status-line panel that keeps its whole text. Where its width can't hold the text on
// one line, it either breaks it over as many lines as it needs (between words where it
// can, inside a name too long for a line) and asks for that height, so that a status bar
// grows with it; or, in a row of fixed height, shows what fits ending in "…", with the
// whole text in its tooltip and in a box at a click. A panel may also hold a fuller
// account, which its tooltip and a click then show instead.

#include <QLabel>

namespace rw {

class StatusPanel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }
    // "" : none, the whole text serves.
    void SetAccount(const QString& account);
    // On: a text too long for one line goes on to more lines. Off at first.
    void SetWraps(bool wraps);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Fit();
    bool Cut() const { return text() != whole_; }
    // What the tooltip and a click show: the account, else the whole text where it is cut.
    QString Told() const;
    // The room for the text inside a panel that wide.
    int TextWidth(int panelWidth) const;

    QString whole_;
    QString account_;
    bool wraps_ = false;
};

} // namespace rw
