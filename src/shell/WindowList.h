#pragma once
// The Window menu's list of open document windows (librarian, text, archive and web
// windows): at most eight entries, each by its caption as it is now with the active one
// ticked, and "More Windows..." from the ninth window on. Each entry keeps a guarded
// pointer to its window, so a window that closed between two rebuilds is never focused
// in its place.

#include <array>

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;
class QWidget;

namespace rw {

struct MainMenus;

class WindowList : public QObject {
    Q_OBJECT
  public:
    static constexpr int Entries = 8;

    // owner: the main window, the chooser's owner and index 0 of the loaded windows.
    WindowList(QMdiArea& area, MainMenus& menus, QWidget& owner);

    // Rebuilds the entries from the document windows in load order.
    void UpdateWindowMenu();
    // Renews only the ticks.
    void UpdateWindowMenuChecks();
    void mnuWinList_Click(int index);
    void mnuWinMore_Click();

    // WindowListCaptions: the caption of each entry as at the last rebuild.
    QString Caption(int index) const { return captions_[std::size_t(index)]; }
    QMdiSubWindow* Form(int index) const { return forms_[std::size_t(index)]; }

  private:
    void Focus(QMdiSubWindow* frame);

    QMdiArea& area_;
    MainMenus& menus_;
    QWidget& owner_;
    std::array<QString, Entries> captions_;
    std::array<QPointer<QMdiSubWindow>, Entries> forms_;
};

// The document windows of area in the order they were loaded.
QList<QMdiSubWindow*> DocumentFrames(const QMdiArea& area);
// What the Window menu and the chooser call a document window's kind: "syx : ",
// "txt : ", "web : ", "zip : "; empty for a window that is no document window.
QString WindowPrefix(const QMdiSubWindow& frame);

} // namespace rw
