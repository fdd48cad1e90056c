#pragma once
// A panel of the web window's status line: it shows as much of its text as its width
// holds, ending in "…" where it is cut, and keeps the whole text, which its tooltip
// shows and a click on it shows in a box.

#include <QLabel>

namespace rw {

class StatusPanel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Fit();
    bool Cut() const { return text() != whole_; }

    QString whole_;
};

} // namespace rw
