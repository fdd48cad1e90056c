#pragma once
// One switch group of the editor: a run of box pictures with a label beside each and an
// optional caption label over them. One box is a check box that toggles; two or more are
// radio buttons of which one is selected. The window forwards clicks on its box pictures
// to ClickOn; nothing set by code raises Click.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;

namespace rw {

// The window whose four box pictures a group paints from: 0 not selected, 1 selected,
// 2 selected and disabled, 3 not selected and disabled.
class CheckPictures {
  public:
    virtual ~CheckPictures() = default;
    virtual QPixmap CheckImage(int i) const = 0;
};

class cCheckRadio : public QObject {
    Q_OBJECT
  public:
    explicit cCheckRadio(QObject* parent = nullptr);

    void MyForm(const CheckPictures* form) { form_ = form; }
    void SetMyImages(std::vector<QLabel*> imgs) { boxes_ = std::move(imgs); }
    // Box labels in box order, then the caption label if the group has one.
    void SetMyTexts(std::vector<QLabel*> lbls) { labels_ = std::move(lbls); }
    void Enabled(bool on);
    void Top(int16_t y);
    void Left(int16_t x);
    void Visible(bool on);
    void SetStyle(int16_t numChecks, int16_t hSpacing, double vSpacing);
    // The box labels, and with one text more than boxes also the caption.
    void SetText(const std::vector<QString>& lbls);
    // The box labels from table entries offset, offset + 1, ...
    void SetTextEx(const std::vector<std::string>& lbls, int16_t offset);
    void Selected(int16_t value);
    void ClickOn(int16_t index);

    int16_t Selected() const { return selected_; }
    bool Enabled() const { return enabled_; }
    int16_t LastBox() const { return lastBox_; }
    QLabel* Caption() const;
    QLabel* Box(int i) const;
    QLabel* BoxLabel(int i) const;

  signals:
    // In a group of two or more the newly selected box; in a one-box group 1 when the box
    // became ticked, 0 when it became not ticked.
    void Click(int16_t index);

  private:
    void Repaint();
    // The last label index a text array of upper bound ubound fills.
    int TextCount(int ubound) const;

    int16_t selected_ = 1;
    bool enabled_ = true;
    std::vector<QLabel*> boxes_{nullptr};
    std::vector<QLabel*> labels_{nullptr};
    const CheckPictures* form_ = nullptr;
    int16_t lastBox_ = -1;
    int16_t vSpacing_ = 720;
    int16_t hSpacing_ = 210;
};

} // namespace rw
