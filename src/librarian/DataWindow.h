#pragma once
// The look the small windows over a librarian window's data share: a fixed size in
// twips, the librarian window's caption, a heading bar across the top, white bordered
// value labels and a "Close" button. Each is made for one showing and shown modally
// over the main window.

#include <QDialog>

class QLabel;

namespace rw {

class Button65x25;

class DataWindow : public QDialog {
    Q_OBJECT
  public:
    // Runs the window modally over the main window (or over no window without one).
    int ShowModal();

    QString Heading() const;
    Button65x25* CloseButton() const { return close_; }

  protected:
    // widthTwips x heightTwips, the heading bar's text and the "Close" button's place.
    DataWindow(int widthTwips, int heightTwips, const QString& heading, QPoint closeAt);

    // A white bordered label with centred text (the values), or left-aligned.
    QLabel* ValueLabel(int left, int top, int width, int height = 255,
                       Qt::Alignment align = Qt::AlignCenter);
    // A plain caption.
    QLabel* TextLabel(int left, int top, int width, const QString& text, int height = 255,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // The coloured background rectangle above a horizontal line at y (twips).
    void BackgroundAbove(int y);

  private:
    QLabel* heading_;
    Button65x25* close_;
};

} // namespace rw
