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
#include "patchdata/DigitGroups.h"
#include "platform/MessageBox.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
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

constexpr int FormWidth = 7950, FormHeight = 4860;

// The status-line text a transfer's end leaves: why it failed, else "Ready".
QString EndText(const TransferResult& r) {
    return r.reason.empty() ? QString("Ready") : QString::fromStdString(r.reason);
}

void ReportTooLarge(TransferKind kind, const TransferLimits& limits) {
    const bool page = kind == TransferKind::Page;
    const std::size_t cap = page ? limits.pageBytes : limits.fileBytes;
    ShowMessage({QString("The %1 is larger than %2 bytes and was not downloaded.")
                     .arg(page ? "page" : "file")
                     .arg(QString::fromStdString(GroupedDigits(cap))),
                 MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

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
    return panel >= 1 && panel <= 2 ? panels_[std::size_t(panel - 1)]->WholeText() : QString();
}

void WebForm::ShowStatus(const QString& text) {
    panels_[0]->SetWholeText(text);
}

void WebForm::ShowProgress(const QString& text, double fraction) {
    progLabel_->setText(text);
    progLabel_->show();
    if (fraction == -1) return;
    progressPercent_ = fraction * 100 + 0.5;
    const int track = shape4_->width();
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

void WebForm::StopConnection() {
    if (!connected_) return;
    transfer_->Stop();
    abort_->hide();
}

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
    if (!isFile) {
        internetAddress_->setText(QString::fromStdString(currentUrl_));
        isFile = IsFileAddress(currentUrl_);
    }
    if (isFile) {
        if (BufferState != BufferIdle) return EndNavigation();
        BufferState = BufferWebDownload;
    }
    if (!clock_.isValid()) {
        clock_.start();
        connectTimer_->start();
    }
    pendingIsFile_ = isFile;
    pendingStep_ = historyStep;
    transfer_->Start(currentUrl_, isFile ? TransferKind::File : TransferKind::Page, limits_);
}

void WebForm::TransferEnded(TransferResult result) {
    ShowStatus(EndText(result));
    if (result.outcome == TransferResult::Outcome::TooLarge)
        ReportTooLarge(pendingIsFile_ ? TransferKind::File : TransferKind::Page, limits_);
    if (pendingIsFile_)
        FileArrived(result);
    else
        PageArrived(result, pendingStep_);
    EndNavigation();
    // A transfer that reached no server, or lost it on the way, leaves no connection
    // standing: the clock stops, and the next navigation connects afresh.
    using O = TransferResult::Outcome;
    if (result.outcome == O::NoRequest || result.outcome == O::Cut) BreakConnection();
    emit NavigationDone();
}

void WebForm::FileArrived(TransferResult& result) {
    if (result.outcome != TransferResult::Outcome::Done || result.bytes.empty()) {
        if (BufferState == BufferWebDownload) ReleaseFileBuffer();
        return;
    }
    FileBuffer = std::move(result.bytes);
    // The name is for the window's caption only; the type comes from the address.
    const QString address = QString::fromStdString(currentUrl_);
    try {
        OpenDocument(QString::fromStdString(DownloadName(currentUrl_)), address, true,
                     DocumentByName, false);
    } catch (const DocumentError& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()), MsgIcon::Exclamation,
                     MsgButtons::Ok, 2008});
    }
    if (BufferState == BufferWebDownload) ReleaseFileBuffer();
}

void WebForm::PageArrived(TransferResult& result, int historyStep) {
    using O = TransferResult::Outcome;
    // Stopped, the window goes on showing the page it shows, under its own address.
    if (result.outcome == O::Aborted && history_.Index() > 0) {
        currentUrl_ = history_.Entries()[history_.Index()];
        internetAddress_->setText(QString::fromStdString(currentUrl_));
        return;
    }
    if ((result.outcome != O::Done && result.outcome != O::Cut) || result.bytes.empty()) return;
    pageText_.assign(result.bytes.begin(), result.bytes.end());
    linkUrls_.clear();
    fileUrls_.clear();
    history_.Add(historyStep, currentUrl_);
    UpdateNavButtons();
    ParsePage();
}

void WebForm::EndNavigation() {
    abort_->hide();
    shape4_->hide();
    shape3_->hide();
    pcLabel_->hide();
    progLabel_->hide();
}

void WebForm::ParsePage() {
    linkList_->clear();
    fileList_->clear();
    const ScannedPage scanned = ScanPage(pageText_, currentUrl_, filters_);
    pageTitle_ = scanned.title;
    webTitle_->setText(QString::fromStdString(ShownName(pageTitle_)));
    for (const ScannedLink& link : scanned.links) {
        linkList_->addItem(QString::fromStdString(ShownName(link.name)));
        linkUrls_.push_back(link.url);
    }
    for (const ScannedLink& file : scanned.files) {
        fileList_->addItem(QString::fromStdString(ShownName(file.name)));
        fileUrls_.push_back(file.url);
    }
    if (const std::string leftOut = LeftOutText(scanned); !leftOut.empty())
        ShowStatus(QString::fromStdString(leftOut));
}

void WebForm::UpdateNavButtons() {
    navBack_->SetEnabled(history_.CanGoBack());
    navForwards_->SetEnabled(history_.CanGoForward());
}

void WebForm::AddressEntered() {
    if (transfer_->Busy()) return;
    currentUrl_ = internetAddress_->text().trimmed().toStdString();
    filters_ = LinkFilters::FromBits(Settings.LinkFilters);
    Navigate(false, 1);
}

void WebForm::FavouriteChosen(int index) {
    if (index < 0 || std::size_t(index) >= WebFavourites.size() || transfer_->Busy()) return;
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
    return false;
}

void WebForm::closeEvent(QCloseEvent* event) {
    StopConnection();
    event->accept();
}

} // namespace rw
