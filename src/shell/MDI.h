#pragma once
// The main window: the frame that holds every document window, its status bar, the
// files dropped on it, its close with the questions of unsaved sets, what it puts away
// when it unloads, and the server a second start hands its command line to.

#include <array>
#include <memory>

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QTimer;

namespace rw {

class InstanceServer;
class RegistryStore;

class MDI : public QMainWindow {
    Q_OBJECT
  public:
    // Status bar panels, counted from 1 as the program names them.
    enum Panel { PanelRx = 1, PanelTx = 2, PanelDrag = 3 };

    explicit MDI(RegistryStore& store);
    ~MDI() override;

    // The load: the menus as for no document, the server for a second start (when
    // instanceName is not empty), then the command-line file, opened at once.
    void Load(const QString& commandLine, const QString& instanceName);

    // What a second start's execute string asks for; True when it is accepted.
    bool LinkExecute(const QString& executeString);

    QMdiArea* Area() const { return area_; }
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    bool IsInstanceServerListening() const;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool QueryUnload();
    void Unload();
    void UpdateClock();

    RegistryStore& store_;
    QMdiArea* area_;
    std::array<QLabel*, 3> panels_{};
    QLabel* time_;
    QLabel* date_;
    QTimer* clock_;
    std::unique_ptr<InstanceServer> server_;
};

} // namespace rw
