/*
 * Turns a chosen address into a transfer and shows how it goes. The handlers put an address in
 * currentUrl_ and call Navigate, which opens the session when needed and starts the transfer
 * thread; signals bring back the steps, the progress and, to TransferEnded, the result. Navigation
 * is refused while a transfer is busy, so pendingIsFile_ and pendingStep_ go on describing the one
 * under way. A file download must also claim the buffer through BufferState before it starts.
 */
#include "web/WebForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "controls/SkinButton.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/StatusPanel.h"
#include "shell/WhatsThisHelp.h"
#include "web/TransferThread.h"
#include "webcore/TransferText.h"
#include "webcore/WebAddress.h"
#include "webcore/WebLinksFile.h"

namespace rw {

namespace {

// In twips, 1440 to the inch: at 96 pixels to the inch this is 530 by 324.
constexpr int FormWidth = 7950, FormHeight = 4860;

} // namespace

WebForm::WebForm(QWidget* parent) : QWidget(parent), transfer_(new TransferThread(this)) {
    setWindowTitle("Patches on the Web");
    setWindowIcon(ProgramIcon());
    SetHelpTopic(*this, WebWindowTopic);
    BuildControls();
    ConnectControls();
    FillFavourites(false);
    UpdateNavButtons();
    resize(TwipsToPixelsX(FormWidth), TwipsToPixelsY(FormHeight));
}

WebForm::~WebForm() {
    // A download that the closing window stopped never reports back: give its claim on
    // the buffer back here.
    const bool downloading = transfer_->Busy() && pendingIsFile_;
    // Waits for the worker, but its Finished is only queued by then and is lost with this window.
    BreakConnection();
    if (downloading && BufferState == BufferWebDownload) ReleaseFileBuffer();
}

void WebForm::ConnectControls() {
    connect(internetAddress_, &QLineEdit::returnPressed, this, &WebForm::AddressEntered);
    connect(internetAddress_, &QLineEdit::textChanged, this,
            [this](const QString& text) { addButton_->SetEnabled(!text.isEmpty()); });
    connect(abort_, &SkinButton::Click, this, &WebForm::StopConnection);
    connect(favourites_, &QComboBox::activated, this, &WebForm::FavouriteChosen);
    connect(addButton_, &SkinButton::Click, this, &WebForm::AddClicked);
    connect(removeButton_, &SkinButton::Click, this, &WebForm::RemoveClicked);
    connect(favOk_, &SkinButton::Click, this, &WebForm::FavOkClicked);
    connect(favCancel_, &SkinButton::Click, favFrame_, &QWidget::hide);
    connect(navBack_, &SkinButton::Click, this, &WebForm::GoBack);
    connect(navForwards_, &SkinButton::Click, this, &WebForm::GoForwards);
    connect(linkList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LinkChosen(item, false); });
    connect(linkList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { LinkChosen(item, true); });
    connect(fileList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FileChosen(item, false); });
    connect(fileList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { FileChosen(item, true); });
    connect(connectTimer_, &QTimer::timeout, this, &WebForm::UpdateClock);
    // These signals are emitted on the worker's thread; with this window as the context, Qt queues
    // them to its own thread, where widgets may be touched.
    connect(transfer_, &TransferThread::Step, this,
            [this](int step) { ShowStatus(QString::fromStdString(StepText(step))); });
    connect(transfer_, &TransferThread::Progress, this, [this](quint64 received, qint64 total) {
        ShowProgress(QString::fromStdString(ProgressText(received, total)),
                     ProgressFraction(received, total));
    });
    connect(transfer_, &TransferThread::Finished, this, &WebForm::TransferEnded);
}

void WebForm::Activate() {
    if (MDI* main = MainWindow()) main->CheckFileMenus(this, 0);
}

bool WebForm::Transferring() const {
    return transfer_->Busy();
}

QString WebForm::StatusText(int panel) const {
    // Panels count from 1 here but from 0 in panels_; any other number gives an empty text.
    return panel >= 1 && panel <= 2 ? panels_[std::size_t(panel - 1)]->WholeText() : QString();
}

void WebForm::ShowStatus(const QString& text) {
    panels_[0]->SetWholeText(text);
}

void WebForm::ShowProgress(const QString& text, double fraction) {
    progLabel_->setText(text);
    progLabel_->show();
    // -1 stands for no known share: the text above is still renewed, while the bar and the
    // percentage stay as they were.
    if (fraction == -1) return;
    progressPercent_ = fraction * 100 + 0.5;
    const int track = shape4_->width();
    // The clamp holds the bar within its track even if the half added above would take it a little
    // past the end.
    shape3_->resize(std::clamp(int(track * progressPercent_ / 100), 0, track), shape3_->height());
    pcLabel_->setText(QString::number(ProgressPercent(fraction)) + "%");
    if (shape4_->isHidden()) {
        shape4_->show();
        shape3_->show();
        pcLabel_->show();
    }
}

bool WebForm::Connect() {
    if (!connected_) {
        connected_ = transfer_->Open();
        if (!connected_) return false;
    }
    if (MDI* main = MainWindow()) main->Menus().mnuWebDisconnect->setEnabled(true);
    return true;
}

// Ends the transfer but keeps the session and the clock. It doesn't wait: the transfer stays busy
// until its Finished arrives.
void WebForm::StopConnection() {
    if (!connected_) return;
    transfer_->Stop();
    abort_->hide();
}

// Unlike StopConnection, this waits for the worker and closes the session, so that the next
// Navigate opens a new one.
void WebForm::BreakConnection() {
    transfer_->Close();
    connected_ = false;
    connectTimer_->stop();
    clock_.invalidate();
    if (MDI* main = MainWindow()) main->Menus().mnuWebDisconnect->setEnabled(false);
}

void WebForm::UpdateClock() {
    if (clock_.isValid())
        panels_[1]->SetWholeText(QString::fromStdString(ClockText(clock_.elapsed())));
}

void WebForm::Navigate(bool isFile, int historyStep) {
    // One transfer at a time: a navigation asked for while one runs is refused.
    if (transfer_->Busy() || currentUrl_.empty()) return;
    if (!Connect()) {
        ShowStatus("Failed to connect");
        return;
    }
    abort_->show();
    abort_->repaint();
    currentUrl_ = CompleteAddress(currentUrl_);
    // An address from the file list is known to be a file and leaves the address box alone. Any
    // other is shown there, and may still prove to be a file's.
    if (!isFile) {
        internetAddress_->setText(QString::fromStdString(currentUrl_));
        isFile = IsFileAddress(currentUrl_);
    }
    if (isFile) {
        // A download needs the buffer to itself, so it is given up here when the buffer is in use.
        // The claim is made before the worker starts; a page needs none.
        if (BufferState != BufferIdle) return EndNavigation();
        BufferState = BufferWebDownload;
    }
    // Timed from the first navigation: a clock that already runs is not set back by the next one.
    if (!clock_.isValid()) {
        clock_.start();
        connectTimer_->start();
    }
    pendingIsFile_ = isFile;
    pendingStep_ = historyStep;
    transfer_->Start(currentUrl_, isFile ? TransferKind::File : TransferKind::Page, limits_);
}

void WebForm::EndNavigation() {
    abort_->hide();
    shape4_->hide();
    shape3_->hide();
    pcLabel_->hide();
    progLabel_->hide();
}

void WebForm::UpdateNavButtons() {
    navBack_->SetEnabled(history_.CanGoBack());
    navForwards_->SetEnabled(history_.CanGoForward());
}

void WebForm::AddressEntered() {
    // Tested before currentUrl_ is written, which would otherwise lose the address of the running
    // transfer.
    if (transfer_->Busy()) return;
    currentUrl_ = internetAddress_->text().trimmed().toStdString();
    filters_ = LinkFilters::FromBits(Settings.LinkFilters);
    Navigate(false, 1);
}

void WebForm::FavouriteChosen(int index) {
    if (index < 0 || std::size_t(index) >= WebFavourites.size() || transfer_->Busy()) return;
    // Comes before the address is checked, so that a favourite that can't be followed can still be
    // removed.
    removeButton_->SetEnabled(true);
    const cWebFav& favourite = WebFavourites[std::size_t(index)];
    const std::string address = CompleteAddress(favourite.URL);
    // Only a web address is followed, whatever the file held.
    if (favourite.URL.empty() || !IsFetchableScheme(address)) return;
    currentUrl_ = favourite.URL;
    history_.CutAfterCurrent();
    UpdateNavButtons();
    filters_ = LinkFilters::FromBits(favourite.Filter);
    Navigate(false, 1);
}

void WebForm::LinkChosen(QListWidgetItem* item, bool doubleClick) {
    // Acts on the kind of click the setting asks for: with WebLinkSingleClick true, a single click
    // (false) differs and goes on, while a double click (true) is equal and returns. With it false
    // the two change places. FileChosen works alike.
    if (doubleClick == Settings.WebLinkSingleClick || transfer_->Busy()) return;
    const int row = linkList_->row(item);
    if (row < 0 || std::size_t(row) >= linkUrls_.size()) return;
    currentUrl_ = linkUrls_[std::size_t(row)];
    Navigate(false, 1);
}

void WebForm::FileChosen(QListWidgetItem* item, bool doubleClick) {
    if (doubleClick == Settings.WebFileSingleClick || transfer_->Busy()) return;
    if (BufferState != BufferIdle) return;
    const int row = fileList_->row(item);
    if (row < 0 || std::size_t(row) >= fileUrls_.size()) return;
    currentUrl_ = fileUrls_[std::size_t(row)];
    Navigate(true, 1);
}

void WebForm::GoBack() {
    if (!history_.CanGoBack() || transfer_->Busy()) return;
    currentUrl_ = history_.Before();
    Navigate(false, -1);
}

void WebForm::GoForwards() {
    if (!history_.CanGoForward() || transfer_->Busy()) return;
    currentUrl_ = history_.After();
    Navigate(false, 1);
}

void WebForm::resizeEvent(QResizeEvent*) {
    LayOut();
}

void WebForm::showEvent(QShowEvent*) {
    WatchWorkArea();
}

void WebForm::WatchWorkArea() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // Each showing of the window comes here, but the filters are installed and the first placing
    // done only once for the same viewport.
    if (!area || watchedView_ == area->viewport()) return;
    watchedView_ = area->viewport();
    // The window moves in the area when it is dragged and when the area scrolls.
    frame->installEventFilter(this);
    watchedView_->installEventFilter(this);
    PlaceStop();
}

bool WebForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == parentWidget() && event->type() == QEvent::Move) ||
        (watched == watchedView_ && event->type() == QEvent::Resize))
        PlaceStop();
    // The events are only watched; false lets them go on to their own widget.
    return false;
}

void WebForm::closeEvent(QCloseEvent* event) {
    // Only asks the transfer to stop, so closing doesn't wait; the destructor does, through
    // BreakConnection.
    StopConnection();
    event->accept();
}

} // namespace rw
