// What the web window does with a finished transfer: the status line and a report of
// one too large, a downloaded file handed over to be opened as a document, and a page
// kept in the history and scanned for the links and files it lists.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "patchdata/DigitGroups.h"
#include "platform/MessageBox.h"
#include "shell/FileBuffer.h"
#include "shell/OpenDocument.h"
#include "web/WebForm.h"
#include "webcore/WebAddress.h"

namespace rw {

namespace {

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

} // namespace rw
