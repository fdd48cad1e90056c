#pragma once
// The More Windows chooser: every open document window in load order, each with the
// prefix of its kind, the active one selected. Its result is ChosenWindow: -1 while it
// is open or when its close box closed it, 0 when cancelled, otherwise the chosen
// window's place among the loaded windows (the main window is 0, its child windows
// follow in load order).

#include <QDialog>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QMdiArea;

namespace rw {

class Button65x25;

class MoreWindowsForm : public QDialog {
    Q_OBJECT
  public:
    MoreWindowsForm(const QMdiArea& area, QWidget* owner);

    int ChosenWindow() const { return chosenWindow_; }
    // The chosen window while it is still open.
    QMdiSubWindow* ChosenForm() const;

    QListWidget* List1() const { return list_; }
    Button65x25* OK() const { return ok_; }
    Button65x25* Cancel() const { return cancel_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Choose(const QListWidgetItem* entry);

    QList<QPointer<QMdiSubWindow>> loaded_; // by loaded-window place less 1
    int chosenWindow_ = -1;
    bool loading_ = true;
    QListWidget* list_;
    Button65x25* ok_;
    Button65x25* cancel_;
};

} // namespace rw
