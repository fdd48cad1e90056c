#pragma once
// The stored patch information of a set: when and by whom it was created and last
// saved, read-only, and the other information, which the user edits here. The text is
// written back to the set whichever way the window is closed.

#include <array>

#include <QPointer>

#include "librarian/DataWindow.h"

class QPlainTextEdit;

namespace rw {

class Button49x21;
class SyxForm;

class PatchInfoForm : public DataWindow {
    Q_OBJECT
  public:
    PatchInfoForm();
    void SetInfo(SyxForm& frm);

    QString InfoValue(int k) const;
    // What the window says of a set that holds no stored information; empty otherwise.
    QString NoteText() const;
    QPlainTextEdit* InfoValue4() const { return other_; }
    Button49x21* SetDef() const { return setDef_; }

    // Close, the close box and Escape all end here.
    void done(int result) override;

  private:
    QPointer<SyxForm> source_;
    std::array<QLabel*, 4> values_{};
    QLabel* note_;
    QPlainTextEdit* other_;
    Button49x21* setDef_;
};

// Texts typed in the window and texts read from a file differ in their line ends only:
// the stored form keeps CR LF.
std::string StoredLineEnds(const std::string& text);
bool SameText(const std::string& a, const std::string& b);

} // namespace rw
