/*
 * Shows a zip archive's entries as rows and opens the one clicked. LoadFile points unzip_ at the
 * file, lists it and stores each entry's number in its row; OpenItem uses that number to extract
 * the entry into the shared FileBuffer and goes on to OpenDocument. An archive in a temporary file
 * shows the save flag, and Unsaved and closeEvent go by whether that flag is hidden, so SaveFile
 * must hide it once the archive has a file of its own. InstallZipForms sets the hook that makes
 * these windows, so it has to run before an archive can open in one.
 */
#include "archive/ZipForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include "archive/EntryText.h"
#include "archive/SaveZipAs.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/HeadingLabel.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/PathHelpers.h"
#include "shell/ProgramIcon.h"
#include "shell/SaveFlag.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WhatsThisHelp.h"
#include "shell/WindowLimits.h"

namespace rw {

namespace {

// Sizes in twips, as the window is first laid out.
constexpr int FormWidth = 5235, FormHeight = 3450;
// These limit the MDI child window, while FormWidth and FormHeight size the form inside it, so the
// minimum can exceed the form's first size.
constexpr int MinimumWidth = 5355, MinimumHeight = 3855;
constexpr int HeadingHeight = 255, ListTop = 240;
constexpr int FlagTop = 30, FlagSize = 210;
constexpr int SizeColumn = 1455, PwdColumn = 500;
// What the name column leaves to the list's frame and scroll bar beside the other two.
constexpr int BesideColumns = 200;
// The room a column keeps beside its text.
constexpr int ColumnPadding = 12;
constexpr int UnzipHelpTopic = 2007;

void ShowUnzipError(const QString& text) {
    ShowMessage({text, MsgIcon::Exclamation, MsgButtons::Ok, UnzipHelpTopic});
}

// An empty answer counts as a cancel: password is left untouched, and false tells the reader that
// none was given.
bool AskPassword(QWidget* parent, const std::string& prompt, const std::string& name,
                 std::string& password) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, "Password", QString::fromStdString(prompt + name),
                              QLineEdit::Password, QString(), &ok);
    if (!ok || answer.isEmpty()) return false;
    password = answer.toStdString();
    return true;
}

} // namespace

ZipForm::ZipForm(QWidget* parent)
    : QWidget(parent), heading_(new QLabel("Files in zip archive", this)),
      saveFlag_(new QLabel(this)), list_(new QTreeWidget(this)) {
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setWindowIcon(ProgramIcon());
    SetHelpTopic(*this, ArchiveWindowTopic);

    StyleHeading(heading_);

    saveFlag_->setObjectName("SaveFlag");
    saveFlag_->setPixmap(SaveFlagPicture(TwipsToPixelsX(FlagSize)));
    saveFlag_->setCursor(Qt::PointingHandCursor);
    saveFlag_->installEventFilter(this);
    saveFlag_->hide();

    list_->setObjectName("ListView1");
    list_->setColumnCount(3);
    list_->setHeaderLabels({"File Name", "Size", "Pwd"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setStretchLastSection(false);
    list_->setColumnWidth(1, TwipsToPixelsX(SizeColumn));
    list_->setColumnWidth(2, TwipsToPixelsX(PwdColumn));
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (Settings.ZipFileSingleClick) OpenItem(item);
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!Settings.ZipFileSingleClick) OpenItem(item);
    });

    unzip_.SetPasswordRequest(
        [this](const std::string& prompt, const std::string& name, std::string& password) {
            return AskPassword(this, prompt, name, password);
        });
    resize(TwipsToPixelsX(FormWidth), TwipsToPixelsY(FormHeight));
}

void ZipForm::LoadFile(const QString& fileToLoad, const QString& actualFileName) {
    fileToLoad_ = fileToLoad;
    actualFileName_ = actualFileName;
    // This flag marks the file as the window's own copy, which SaveFile has removed after a copy
    // elsewhere and closeEvent deletes when the user declines to save.
    temporary_ = !actualFileName.isEmpty();
    saveFlag_->setVisible(temporary_);
    unzip_.SetZipFile((temporary_ ? actualFileName : fileToLoad).toStdString());
    SetCaption();

    std::string error;
    // A failed listing is reported but doesn't end the load: the list is refilled with whatever
    // entries FileCount gives.
    if (!unzip_.Directory(error)) ShowUnzipError(QString::fromStdString(error) + " doing unzip");

    list_->clear();
    for (int32_t i = 1; i <= unzip_.FileCount(); ++i) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, EntryDisplayName(EntryPath(unzip_.FileDirectory(i), unzip_.FileName(i))));
        // Entry numbers run from 1 and rows from 0, so the number is kept in the row: row 0 holds
        // entry 1.
        row->setData(0, Qt::UserRole, i);
        row->setText(1, SizeText(unzip_.FileSize(i)));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, EncryptedMark(unzip_.FileEncrypted(i)));
        row->setTextAlignment(2, Qt::AlignCenter);
    }
    FitSizeColumn();
}

// The Size column is as designed, or as wide as its longest text ("1,073,741,824
// bytes"), which is never cut.
void ZipForm::FitSizeColumn() {
    int width = TwipsToPixelsX(SizeColumn);
    const QFontMetrics metrics(list_->font());
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        width = std::max(width, metrics.horizontalAdvance(list_->topLevelItem(r)->text(1)) +
                                    ColumnPadding);
    list_->setColumnWidth(1, width);
    LayOutColumns();
}

// The name column gets what the other two leave. At the first size that is 5235 - 1455 - 500 - 200
// = 3080 twips; in a very narrow window it stops at 0 instead of going negative.
void ZipForm::LayOutColumns() {
    const int beside =
        list_->columnWidth(1) + list_->columnWidth(2) + TwipsToPixelsX(BesideColumns);
    list_->setColumnWidth(0, std::max(0, width() - beside));
}

void ZipForm::Activate() {
    if (MDI* main = MainWindow()) main->CheckFileMenus(this, 0);
}

// isHidden reports the explicit hide, whereas isVisible would also be false while the window
// itself isn't shown, as during the first LoadFile, and an unsaved archive would then pass for
// saved.
bool ZipForm::Unsaved() const {
    return !saveFlag_->isHidden();
}

bool ZipForm::SaveFile(bool) {
    // old is the file on disk and name only the suggestion for the dialog; on success SaveZipAs
    // sets both to the chosen path.
    QString old = temporary_ ? actualFileName_ : fileToLoad_;
    // A name that came with a download is a title only; a file's path (a backup's
    // window is named by its file's) starts the dialog in its folder.
    QString name =
        temporary_ && !QDir::isAbsolutePath(fileToLoad_) ? FileTitle(fileToLoad_) : fileToLoad_;
    if (!SaveZipAs(unzip_, old, name, temporary_, this)) return false;
    fileToLoad_ = name;
    actualFileName_ = name;
    temporary_ = false;
    // The temporary file may be gone by now, so unzip_ has to be told where the archive lies.
    unzip_.Moved(name.toStdString());
    SetCaption();
    saveFlag_->hide();
    return true;
}

void ZipForm::OpenEntry(int row) {
    OpenItem(list_->topLevelItem(row));
}

// Extracts first and claims the shared buffer afterwards, so a failed or refused extraction leaves
// FileBuffer and BufferState as they were.
void ZipForm::OpenItem(QTreeWidgetItem* item) {
    if (!item || list_->topLevelItemCount() == 0) return;
    // A click while the buffer is in use is dropped, not queued.
    if (BufferState != BufferIdle) return;
    Extraction got = unzip_.UnzipToMemory(item->data(0, Qt::UserRole).toInt());
    switch (got.Result) {
    case UnzipResult::Extracted:
        break;
    case UnzipResult::TooLarge:
        ShowUnzipError(QString::fromStdString(got.Error));
        return;
    case UnzipResult::Damaged:
        ShowUnzipError(QString::fromStdString(got.Error) + " doing unzip");
        return;
    case UnzipResult::WrongPassword:
        ShowUnzipError("The password for " + item->text(0) + " is wrong: nothing was opened.");
        return;
    case UnzipResult::Changed:
        ShowUnzipError(FileTitle(QString::fromStdString(unzip_.ZipFile())) +
                       " has changed since it was listed: nothing was opened.\r\nClose this "
                       "window and open the archive again.");
        return;
    case UnzipResult::Unavailable:
        ShowUnzipError(FileTitle(QString::fromStdString(unzip_.ZipFile())) +
                       " can't be read: " + QString::fromStdString(got.Error));
        return;
    case UnzipResult::Empty:
    case UnzipResult::PasswordRefused:
        // An entry of 0 bytes, or no password given: nothing opens.
        return;
    }
    // The password question lets other owners run; the buffer may be theirs now.
    if (BufferState != BufferIdle) return;
    FileBuffer = std::move(got.Bytes);
    BufferState = BufferUnzip;
    // The document is called by the entry's own name; the list shows where it lies.
    const QString name = EntryDisplayName(unzip_.FileName(item->data(0, Qt::UserRole).toInt()));
    // Clicks arrive here through a Qt slot, and an exception must not leave one, so the failure
    // ends in a box.
    try {
        OpenDocument(name, name, true, DocumentByName, false);
    } catch (const DocumentError& e) {
        ShowUnzipError(QString::fromStdString(e.what()));
    }
}

void ZipForm::SetCaption() {
    setWindowTitle("ZipFile - " + FileTitle(fileToLoad_));
}

void ZipForm::resizeEvent(QResizeEvent*) {
    if (isMinimized()) return;
    const int w = width(), h = height();
    heading_->setGeometry(0, 0, w, TwipsToPixelsY(HeadingHeight));
    const int flag = TwipsToPixelsX(FlagSize);
    // The flag spans 30 to 240 twips from the top, ending where the list begins, and lies over the
    // heading's right end.
    saveFlag_->setGeometry(w - flag - 1, TwipsToPixelsY(FlagTop), flag, flag);
    saveFlag_->raise();
    const int top = TwipsToPixelsY(ListTop);
    list_->setGeometry(0, top, w, h - top);
    LayOutColumns();
}

// The flag is a plain label without a click signal, so its mouse release is caught here; returning
// true keeps the event from the label.
bool ZipForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == saveFlag_ && event->type() == QEvent::MouseButtonRelease) {
        SaveFile();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An archive that needs no saving closes without a question. CloseCancelled is set along with each
// ignore, so that code outside this window can tell that the close was refused.
void ZipForm::closeEvent(QCloseEvent* event) {
    if (!Unsaved()) return event->accept();
    switch (
        ShowMessage({"Save " + windowTitle(), MsgIcon::Question, MsgButtons::YesNoCancel, 2001})) {
    case MsgAnswer::Yes:
        // The close follows this save alone: a failed or cancelled one keeps the window
        // and its temporary file.
        if (SaveFile()) return event->accept();
        CloseCancelled = true;
        return event->ignore();
    case MsgAnswer::No:
        // The user gave the archive up, so the temporary copy goes; a file that isn't temporary is
        // left on disk.
        if (temporary_) QFile::remove(actualFileName_);
        return event->accept();
    default:
        CloseCancelled = true;
        return event->ignore();
    }
}

// LoadFile runs before the window is shown, so its error box can come up first, and the window
// still opens after it. The child window owns the form, and WA_DeleteOnClose deletes both on
// closing.
ZipForm* ShowZipForm(QMdiArea& area, const QString& fileName, const QString& tempPath) {
    auto* form = new ZipForm;
    form->LoadFile(fileName, tempPath);
    QMdiSubWindow* child = area.addSubWindow(form);
    child->setAttribute(Qt::WA_DeleteOnClose);
    HoldWindowLimits(*child, MinimumTwips(MinimumWidth, MinimumHeight));
    child->show();
    return form;
}

void InstallZipForms(QMdiArea* area) {
    DocumentWindows().Zip = [area](const QString& fileName, const QString& tempPath) {
        QMdiArea* into = area;
        if (!into) {
            // Looked up at each opening, not at installation, since main() installs this hook
            // before rw::Main starts the program.
            MDI* main = MainWindow();
            if (!main) return;
            into = main->Area();
        }
        ShowZipForm(*into, fileName, tempPath);
    };
}

} // namespace rw
