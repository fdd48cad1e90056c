#pragma once
// The start-up window: a panel with the program's name, an optional background
// picture, a status line and a row of progress squares. It stays above the program's
// windows, so it steps aside while a dialog or box is open: a question asked during
// start-up is never hidden behind it.

#include <array>

#include <QWidget>

class QLabel;

namespace rw {

class SplashForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ProgressSquares = 12;

    SplashForm();

    // Shows " " and the text on the status line, shows the next square (the last one
    // stays the current one once all are shown) and repaints at once.
    void SetStatus(const QString& text);
    void HideProgress();

    // The picture behind the header, at its own size from its top-left corner, cut to
    // the area.
    void SetBackImage(const QPixmap& picture);
    // Shows the picture area, plain when no picture was given.
    void ShowBackImage();

    QString StatusText() const;
    bool IsSquareVisible(int i) const;
    int NextSquare() const { return count_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* image3_;
    QWidget* header_;
    QLabel* label1_;
    std::array<QWidget*, ProgressSquares> progress_{};
    int16_t count_ = 0;
    int openDialogs_ = 0;
    bool steppedAside_ = false;
};

} // namespace rw
