#include "shell/MDI.h"

#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include "platform/SingleInstance.h"
#include "shell/LinkExecute.h"
#include "shell/OpenDocument.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WindowPlace.h"

namespace rw {

namespace {

QLabel* StatusPanel(QWidget* parent, int minimumWidth) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MDI::MDI(RegistryStore& store)
    : store_(store), area_(new QMdiArea(this)), time_(nullptr), date_(nullptr),
      clock_(new QTimer(this)) {
    setWindowTitle("Quillmoor - Rigwright");
    setWindowIcon(ProgramIcon());
    setCentralWidget(area_);
    setGeometry(PlaceInPixels({}, TwipsPerPixelX(), TwipsPerPixelY()));
    setAcceptDrops(true);

    QStatusBar* bar = statusBar();
    panels_[0] = StatusPanel(bar, 32);
    panels_[1] = StatusPanel(bar, 32);
    panels_[2] = StatusPanel(bar, 120);
    panels_[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(panels_[0]);
    bar->addWidget(panels_[1]);
    bar->addWidget(panels_[2], 1);
    time_ = StatusPanel(bar, 60);
    date_ = StatusPanel(bar, 90);
    bar->addPermanentWidget(time_);
    bar->addPermanentWidget(date_);
    bar->setSizeGripEnabled(true);
    bar->hide(); // start-up shows it when it ends

    connect(clock_, &QTimer::timeout, this, &MDI::UpdateClock);
    clock_->start(1000);
    UpdateClock();
}

MDI::~MDI() = default;

void MDI::Load(const QString& commandLine, const QString& instanceName) {
    if (!instanceName.isEmpty()) {
        server_ = std::make_unique<InstanceServer>(
            [](const QString& s) { return ParseLinkExecute(s).kind != LinkCommand::Refused; });
        connect(server_.get(), &InstanceServer::Executed, this,
                [this](const QString& s) { LinkExecute(s); });
        server_->Listen(instanceName);
    }
    if (!commandLine.isEmpty()) OpenDocumentReporting(commandLine);
}

bool MDI::IsInstanceServerListening() const {
    return server_ && server_->IsListening();
}

bool MDI::LinkExecute(const QString& executeString) {
    const LinkCommand command = ParseLinkExecute(executeString);
    switch (command.kind) {
    case LinkCommand::Load:
        if (!command.fileName.isEmpty()) OpenDocumentReporting(command.fileName);
        return true;
    case LinkCommand::Activate:
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        return true;
    case LinkCommand::Refused:
        break;
    }
    return false;
}

void MDI::SetPanelText(int panel, const QString& text) {
    if (panel < 1 || panel > int(panels_.size())) return;
    panels_[std::size_t(panel - 1)]->setText(text);
}

QString MDI::PanelText(int panel) const {
    if (panel < 1 || panel > int(panels_.size())) return {};
    return panels_[std::size_t(panel - 1)]->text();
}

void MDI::UpdateClock() {
    const QLocale locale;
    const QString time = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    if (time_->text() != time) time_->setText(time);
    if (date_->text() != date) date_->setText(date);
}

void MDI::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MDI::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MDI::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    for (const QString& file : files) OpenDocumentReporting(file);
}

bool MDI::QueryUnload() {
    CloseCancelled = false;
    const QList<QWidget*> sets = SyxForms.Windows();
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        QWidget* window = *it;
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
        frame->close();
        if (CloseCancelled) return false;
    }
    for (QMdiSubWindow* child : area_->subWindowList())
        if (!child->close()) return false;
    return true;
}

void MDI::Unload() {
    if (!isMinimized())
        StoreWindowPlace(store_,
                         PlaceInTwips(QRect(pos(), size()), TwipsPerPixelX(), TwipsPerPixelY()));
    server_.reset();
}

void MDI::closeEvent(QCloseEvent* event) {
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

} // namespace rw
