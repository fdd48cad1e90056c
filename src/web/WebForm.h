#pragma once
// The web window "Patches on the Web": a browser that does not show pages but lists
// what they link to. A page's links are followed like a typed address; a linked .syx
// or .zip file is downloaded into the shared file buffer and opened as a document.
// Holds the history, the link filters, the favourites and their add dialog, the
// connection clock and the transfer's progress.

#include <array>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "shell/DocumentWindow.h"
#include "web/InternetSession.h"
#include "webcore/PageScan.h"
#include "webcore/WebHistory.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace rw {

class Button49x21;
class Button53x21;
class CheckRadio;
class StatusPanel;
class TransferThread;

class WebForm : public QWidget, public IDocumentWindow {
    Q_OBJECT
  public:
    explicit WebForm(QWidget* parent = nullptr);
    ~WebForm() override;

    FormKind Kind() const override { return FormKind::Web; }
    void Activate() override;

    // Ends the running transfer (Stop, Web > Disconnect, closing the window).
    void StopConnection();
    // Closes the internet session, stops the connection clock and greys Web >
    // Disconnect; the lists, the history and the favourites stay.
    void BreakConnection();
    // Panel 1 of the status line.
    void ShowStatus(const QString& text);
    // The progress text and, unless fraction is -1, the bar and its percentage.
    void ShowProgress(const QString& text, double fraction = -1);

    // What the window shows and holds, for the main window and for tests.
    QString StatusText(int panel) const;
    const std::string& CurrentURL() const { return currentUrl_; }
    const WebHistory& History() const { return history_; }
    bool Connected() const { return connected_; }
    bool Transferring() const;
    // Tests lower the caps and the time-outs.
    void SetTransferLimits(const TransferLimits& limits) { limits_ = limits; }

  signals:
    // A navigation's transfer has ended and its result was taken in.
    void NavigationDone();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildFavouritesFrame();
    void ConnectControls();
    void LayOut();
    // Stop goes at the right end of the part of the window the work area shows: a
    // window wider than the area, or moved past its edge, would hide it at its own end.
    void PlaceStop();
    void WatchWorkArea();

    bool Connect();
    void Navigate(bool isFile, int historyStep);
    void TransferEnded(TransferResult result);
    void FileArrived(TransferResult& result);
    void PageArrived(TransferResult& result, int historyStep);
    void EndNavigation();
    void ParsePage();
    void UpdateNavButtons();
    void UpdateClock();

    void AddressEntered();
    void FavouriteChosen(int index);
    void LinkChosen(QListWidgetItem* item, bool doubleClick);
    void FileChosen(QListWidgetItem* item, bool doubleClick);
    void GoBack();
    void GoForwards();

    void FillFavourites(bool selectLast);
    void AddClicked();
    void FavOkClicked();
    void RemoveClicked();
    // Tells the user when the favourites file can't take the change at the end.
    void TellIfNotKept();

    // State of the window.
    std::string currentUrl_;
    std::string pageText_;
    std::string pageTitle_;
    std::vector<std::string> linkUrls_;
    std::vector<std::string> fileUrls_;
    WebHistory history_;
    LinkFilters filters_;
    double progressPercent_ = 0;
    bool connected_ = false;
    QElapsedTimer clock_;
    TransferLimits limits_;
    TransferThread* transfer_;
    // The navigation whose transfer runs.
    bool pendingIsFile_ = false;
    int pendingStep_ = 0;

    // Controls, named as the window's designer named them.
    QLineEdit* internetAddress_;
    Button53x21* abort_;
    QPointer<QWidget> watchedView_; // the work area's viewport
    QComboBox* favourites_;
    Button53x21* addButton_;
    Button53x21* removeButton_;
    QFrame* frame3_;
    QLabel* webTitle_;
    Button49x21* navBack_;
    Button49x21* navForwards_;
    QLabel* progLabel_;
    QWidget* shape4_;
    QWidget* shape3_;
    QLabel* pcLabel_;
    std::array<QLabel*, 2> hdr_{};
    QListWidget* linkList_;
    QListWidget* fileList_;
    QTimer* connectTimer_;
    QWidget* statusLine_;
    std::array<StatusPanel*, 2> panels_{};
    std::array<QFrame*, 2> line1_{};
    std::array<QLabel*, 2> labels_{};

    QFrame* favFrame_;
    QLineEdit* favText_;
    CheckRadio* filterImage_;
    CheckRadio* filterOther_;
    CheckRadio* filterStrong_;
    Button49x21* favOk_;
    Button49x21* favCancel_;
};

} // namespace rw
