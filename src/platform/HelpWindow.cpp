/*
 * Builds the paths of the help pages from one process-wide folder setting and shows them in a
 * small browser dialog. A topic opens in a modal window that lives only for the call, while the
 * contents page uses a single modeless window that later calls bring back. Both go through
 * ShowPage, which checks that the file exists before it loads it.
 */
#include "platform/HelpWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace rw {

namespace {

QString& Folder() {
    static QString folder;
    return folder;
}

} // namespace

void SetHelpFolder(const QString& folder) {
    Folder() = folder;
}

QString HelpFolder() {
    // Worked out at each call and not stored, so a folder set later still takes effect.
    if (Folder().isEmpty()) return QCoreApplication::applicationDirPath() + "/help";
    return Folder();
}

QString HelpTopicPage(int topic) {
    return HelpFolder() + QString("/%1.html").arg(topic);
}

QString HelpContentsPage() {
    return HelpFolder() + "/contents.html";
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle("Rigwright Help");
    resize(560, 420);
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* contents = buttons->addButton("&Contents", QDialogButtonBox::ActionRole);
    QPushButton* back = buttons->addButton("&Back", QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    // There is no history yet; the browser's backwardAvailable signal switches the button from
    // here on.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(HelpContentsPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
}

bool HelpWindow::ShowPage(const QString& path) {
    // Checked before the browser is touched, so a missing page leaves the current one showing.
    if (!QFileInfo(path).isFile()) return false;
    browser_->setSource(QUrl::fromLocalFile(path));
    return true;
}

QString HelpWindow::CurrentPage() const {
    return browser_->source().toLocalFile();
}

void ShowHelpTopic(int topic, QWidget* owner) {
    HelpWindow window(owner);
    // A topic without a page falls back to the contents; if that is missing too, the window still
    // opens, empty.
    if (!window.ShowPage(HelpTopicPage(topic))) window.ShowPage(HelpContentsPage());
    window.exec();
}

bool ShowHelpContents(QWidget* owner) {
    // The QPointer turns null when the window is deleted on closing, so the next call makes a new
    // one instead of using a dangling pointer.
    static QPointer<HelpWindow> window;
    if (!QFileInfo(HelpContentsPage()).isFile()) return false;
    if (window.isNull()) {
        // The owner counts only when the window is made; a call that finds it open leaves its
        // parent unchanged.
        window = new HelpWindow(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->ShowPage(HelpContentsPage());
    window->show();
    // An already open window may lie behind others, and show alone would not bring it forward.
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace rw
