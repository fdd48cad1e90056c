#pragma once
// The open librarian windows in the order they were opened, each under a key "Syx" and
// a number that is never used twice in a run, and the flags the document windows share.

#include <cstdint>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace rw {

class SyxFormCollection {
  public:
    void Add(const QString& key, QWidget* window);
    // A window removes itself under its key when it unloads.
    void Remove(const QString& key);
    QWidget* Item(const QString& key) const;
    // The windows still open, oldest first.
    QList<QWidget*> Windows() const;
    int Count() const { return int(Windows().size()); }

  private:
    struct Entry {
        QString key;
        QPointer<QWidget> window;
    };
    QList<Entry> entries_;
};

extern SyxFormCollection SyxForms;

// "Syx" followed by the next number of the run: Syx1, Syx2, ...
QString NextSyxKey();

// Set by a document window that refused to close; cleared by the main window's close.
extern bool CloseCancelled;

// The model (3, 5 or 6) of the next new empty patch set.
extern int16_t NewFileModel;

} // namespace rw
