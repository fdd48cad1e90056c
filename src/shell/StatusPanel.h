#pragma once
// A status-line panel: it shows as much of its text as its width holds, ending in "…"
// where it is cut, and keeps the whole text, which its tooltip shows and a click on it
// shows in a box. A panel may also hold a fuller account, which its tooltip and the
// click then show instead, whether the text is cut or not.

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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Fit();
    bool Cut() const { return text() != whole_; }
    // What the tooltip and a click show: the account, else the whole text where it is cut.
    QString Told() const;

    QString whole_;
    QString account_;
};

} // namespace rw
