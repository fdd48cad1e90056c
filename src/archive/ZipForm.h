#pragma once
// The archive window: the entries of a zip archive, one row each with its size and a
// mark for a password. Opening an entry extracts it into the shared buffer and hands
// it to OpenDocument, so a set opens in a librarian window, a text in a text window
// and an archive in another archive window. An archive that came in memory lives in a
// temporary file and is unsaved until the user saves it or lets it go.

#include <QWidget>

#include "shell/DocumentWindow.h"
#include "zipread/Unzip.h"

class QLabel;
class QMdiArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace rw {

class ZipForm : public QWidget, public IDocumentWindow {
    Q_OBJECT
  public:
    explicit ZipForm(QWidget* parent = nullptr);

    // Lists the archive: the temporary file actualFileName when given (fileToLoad is
    // then the document's name, for display), else the file fileToLoad.
    void LoadFile(const QString& fileToLoad, const QString& actualFileName = QString());

    FormKind Kind() const override { return FormKind::Archive; }
    QString DiskFile() const override { return temporary_ || letGo_ ? QString() : fileToLoad_; }
    // Another window saved over the archive: its entries are no longer there to open.
    void LetGoOfFile() override { letGo_ = true; }
    void Activate() override;
    // Saves the archive under a name the user chooses (saveAs changes nothing: an
    // archive always asks). False when nothing was saved.
    bool SaveFile(bool saveAs = false) override;

    // Opens the entry of the row (from 0), as a click on it does.
    void OpenEntry(int row);

    QString FileToLoad() const { return fileToLoad_; }
    QString ActualFileName() const { return actualFileName_; }
    bool Unsaved() const;
    const cUnzip& Unzip() const { return unzip_; }
    cUnzip& Unzip() { return unzip_; }
    QTreeWidget* List() const { return list_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetCaption();
    void FitSizeColumn();
    void LayOutColumns();
    void OpenItem(QTreeWidgetItem* item);

    QString fileToLoad_;
    QString actualFileName_;
    bool temporary_ = false; // actualFileName_ is the temporary copy this window owns
    bool letGo_ = false;     // another window's save took fileToLoad_
    cUnzip unzip_;
    QLabel* heading_;
    QLabel* saveFlag_;
    QTreeWidget* list_;
};

// The archive window maker that OpenDocument calls: a new window in area, shown.
ZipForm* ShowZipForm(QMdiArea& area, const QString& fileName, const QString& tempPath);

// From now on an archive opens in an archive window in area; with no area given, in
// the main window's area.
void InstallZipForms(QMdiArea* area = nullptr);

} // namespace rw
