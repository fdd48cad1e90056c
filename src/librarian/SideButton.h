#pragma once
// One of the image buttons of a librarian window's side panel: drawn pressed while a
// left press is held over it, and acting on the release over it, like a push button.

#include <QWidget>

namespace rw {

class SideButton : public QWidget {
    Q_OBJECT
  public:
    SideButton(const QString& caption, QWidget* parent);
    bool IsPressed() const { return pressed_; }
    const QString& Caption() const { return caption_; }
    // The window's font, smaller where the caption would not fit the face.
    QFont CaptionFont() const;

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SetPressed(bool pressed);

    QString caption_;
    bool tracking_ = false;
    bool pressed_ = false;
};

} // namespace rw
