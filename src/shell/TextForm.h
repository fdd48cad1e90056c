#pragma once
// The text window: a text shown read-only (a .txt file, a text that came in memory, or
// a report of the program's own), optionally wrapped to the window's width, saved as a
// file on request. It closes without a question: it holds nothing the user made, and a
// text from memory shows its unsaved marker until it is saved.

#include <cstdint>
#include <vector>

#include <QWidget>

#include "filewriter/FileStamp.h"
#include "shell/DocumentWindow.h"

class QLabel;
class QMdiArea;
class QPlainTextEdit;

namespace rw {

class CheckRadio;

class TextForm : public QWidget, public IDocumentWindow {
    Q_OBJECT
  public:
    explicit TextForm(QWidget* parent = nullptr);

    // The text is bytes in Windows-1252. onlyInMemory: the text came from no file
    // (fileName is then its producer's name for it), so it shows the unsaved marker.
    // stamp: the file it was read from, as it stood then.
    void LoadTxtFile(const QString& fileName, const std::vector<uint8_t>& bytes, bool onlyInMemory,
                     const FileStamp& stamp = {});

    FormKind Kind() const override { return FormKind::Text; }
    QString DiskFile() const override { return fromMemory_ ? QString() : fileName_; }
    void LetGoOfFile() override;
    void UpdateCaption() override;
    void Activate() override;
    // Saves the text as shown. A text from memory is saved only through the save
    // dialog, never under its producer's name. A save over its file that another
    // program changed or removed since it was read or saved asks first, however the
    // save came to that file, and so does one over a file another window holds. False
    // (and CloseCancelled set) when nothing was saved.
    bool SaveFile(bool saveAs) override;

    QString FileName() const { return fileName_; }
    QString FullText() const { return fullText_; }
    // The text as shown, with its CR LF line ends: what a save writes.
    QString ShownText() const { return shown_; }
    bool Unsaved() const { return unsaved_; }
    void SetWrap(bool on);
    bool Wrap() const;
    // The display line width, in characters, the window's width gives.
    int WrapWidth() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void WrapText();
    void SetUnsaved(bool unsaved);
    bool Cancelled();

    QString fileName_;
    QString fullText_;
    QString shown_;
    bool fromMemory_ = false;
    FileStamp diskStamp_; // fileName_ as this window read or last saved it
    bool unsaved_ = false;
    QLabel* heading_;
    QLabel* saveFlag_;
    QPlainTextEdit* text_;
    QWidget* shape_;
    CheckRadio* wrap_;
    QLabel* wrapLabel_;
};

// The text window maker that OpenDocument calls: a new window in area, shown.
TextForm* ShowTextForm(QMdiArea& area, const QString& fileName, const std::vector<uint8_t>& bytes,
                       bool inMemory);

} // namespace rw
