#pragma once
// The three viewers of a set's system data: the globals, the one or two user
// harmonist scales of the current patch, and its user auto-riff phrase. Each is filled
// by SetInfo from a librarian window and changes nothing.

#include <array>

#include "librarian/DataWindow.h"
#include "librarian/SystemDataText.h"

class QScrollBar;

namespace rw {

class SyxForm;

class GlobalsForm : public DataWindow {
    Q_OBJECT
  public:
    GlobalsForm();
    void SetInfo(const SyxForm& frm);

    QString LabelText(int row) const;
    QString ValueText(int row) const;
    bool RowShown(int row) const;
    // What the window says of a set without global settings; empty otherwise.
    QString NoteText() const;

  private:
    std::array<QLabel*, GlobalRows> labels_{};
    std::array<QLabel*, GlobalRows> values_{};
    QLabel* note_;
};

class HarmonistForm : public DataWindow {
    Q_OBJECT
  public:
    HarmonistForm();
    // Scale numbers 0 to 28, -1 none; a half with no scale stays empty.
    void SetInfo(const SyxForm& frm, int loadHR1, int loadHR2);

    QString Title(int half) const;
    // Value label 0 to 23: the first scale's notes C to B, then the second's.
    QString Value(int k) const;

  private:
    void ShowScale(const SysDataView& sys, int n, int half);

    std::array<QLabel*, 2> titles_{};
    std::array<QLabel*, 2 * ScaleNotes> values_{};
};

class AutoRiffForm : public DataWindow {
    Q_OBJECT
  public:
    AutoRiffForm();
    // Phrase number 0 to 9, -1 none.
    void SetInfo(const SyxForm& frm, int loadAR);

    QString Title() const;
    QString StepLabel(int j) const;
    // The cell of key column i and row j.
    QString Cell(int i, int j) const;
    QScrollBar* Scroll() const { return scroll_; }

  private:
    void ShowPhrase();

    SysDataView sys_;
    int phraseNo_ = -1;
    QLabel* number_;
    QScrollBar* scroll_;
    std::array<QLabel*, PhraseRowsShown> steps_{};
    std::array<QLabel*, PhraseKeys * PhraseRowsShown> cells_{};
};

} // namespace rw
