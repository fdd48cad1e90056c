/*
 * Shows a set's stored file information in a small window and writes the one editable field back
 * when the window ends. SetInfo copies the values out of the set's form and remembers that form;
 * done compares the text box with what the form holds by then and stores it only if it differs.
 * Texts are compared with LF line ends and stored with CR LF, so a difference in line ends alone
 * never counts as an edit. Without a prior SetInfo, done writes nothing.
 */
#include "librarian/PatchInfoForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "controls/FitText.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "librarian/InfoDateText.h"
#include "librarian/SyxForm.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"

namespace rw {

namespace {

// Every line end as LF: CR LF, a lone CR and a lone LF.
std::string Lf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r') {
            out += '\n';
            // The LF of a CR LF pair is skipped, as its CR has already given the line end:
            // "a\r\n\rb" becomes "a\n\nb".
            if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

// A value that is no date, or a date of 0, gives a null string, without the leading space that a
// real date gets.
QString DateOf(const SysInfoValue& v) {
    const InfoDate* d = std::get_if<InfoDate>(&v);
    if (!d || *d == 0) return {};
    return " " + QString::fromStdString(InfoDateText(*d));
}

// The text as typed: the box's plain text would give a non-breaking space back as a
// plain one.
QString TypedText(const QPlainTextEdit& box) {
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return text;
}

QString TextOf(const SysInfoValue& v) {
    const std::string* s = std::get_if<std::string>(&v);
    return s ? QString::fromStdString(*s) : QString();
}

// A date of 0 or an empty text: what a set without that record holds.
bool Empty(const SysInfoValue& v) {
    const InfoDate* d = std::get_if<InfoDate>(&v);
    return d ? *d == 0 : TextOf(v).isEmpty();
}

} // namespace

std::string StoredLineEnds(const std::string& text) {
    std::string out;
    // Going through Lf first keeps an existing CR LF from growing to CR CR LF.
    for (char c : Lf(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool SameText(const std::string& a, const std::string& b) {
    return Lf(a) == Lf(b);
}

PatchInfoForm::PatchInfoForm()
    : DataWindow(6195, 3330, "Stored Patch Information", {5085, 420}),
      other_(new QPlainTextEdit(this)), setDef_(new Button49x21(this)) {
    QPalette back = palette();
    // The button's back colour below repeats this value as text, so the two change together.
    back.setColor(QPalette::Window, FromWinColour(0x00D0C0C0));
    setPalette(back);
    setAutoFillBackground(true);
    const char* names[4] = {"Patch created on", "Patch created by", "Last saved on",
                            "Last saved by"};
    for (int k = 0; k < 4; ++k) {
        const int y = 420 + 300 * k;
        TextLabel(210, y, 1440, names[k]);
        values_[std::size_t(k)] = ValueLabel(1650, y, 2775, 255, Qt::AlignLeft | Qt::AlignVCenter);
    }
    TextLabel(210, 1650, 1440, "Other info");
    // Between "Other info" and "My info": why every field is empty.
    note_ = TextLabel(1650, 1650, 3600, "");
    other_->setGeometry(TwipsRect(90, 1920, 6015, 1335));
    other_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    other_->setStyleSheet("background: white; color: black;");
    setDef_->SetButtonText("My info");
    setDef_->SetBackColour("&HD0C0C0&");
    setDef_->move(TwipsToPixelsX(5340), TwipsToPixelsY(1560));
    // The click changes only the box; the text reaches the set through done, like typed text.
    connect(setDef_, &SkinButton::Click, this,
            [this] { other_->setPlainText(QString::fromStdString(Settings.UserInfo)); });
}

void PatchInfoForm::SetInfo(SyxForm& frm) {
    source_ = &frm;
    setWindowTitle(frm.Caption());
    SetFittingText(values_[0], DateOf(frm.SysInfo(InfoCreatedOn)));
    SetFittingText(values_[1], " " + TextOf(frm.SysInfo(InfoCreatedBy)));
    SetFittingText(values_[2], DateOf(frm.SysInfo(InfoLastSavedOn)));
    SetFittingText(values_[3], " " + TextOf(frm.SysInfo(InfoLastSavedBy)));
    other_->setPlainText(TextOf(frm.SysInfo(InfoOther)));
    bool none = true;
    // The loop relies on the five record numbers being consecutive; one filled record is enough to
    // suppress the note.
    for (int k = InfoCreatedOn; k <= InfoOther; ++k) none = none && Empty(frm.SysInfo(k));
    SetFittingText(note_, none ? "This set holds no stored information." : QString());
}

QString PatchInfoForm::NoteText() const {
    return note_->text();
}

QString PatchInfoForm::InfoValue(int k) const {
    return values_.at(std::size_t(k))->text();
}

void PatchInfoForm::done(int result) {
    // The QPointer is null once the form has been destroyed, so a window that outlives its set
    // closes without writing.
    if (source_) {
        const std::string typed = TypedText(*other_).toStdString();
        // This local keeps the variant alive while was points into it.
        const SysInfoValue stored = source_->SysInfo(InfoOther);
        const std::string* was = std::get_if<std::string>(&stored);
        if (!was || !SameText(typed, *was)) source_->SysInfo(InfoOther, StoredLineEnds(typed));
        // A second call finds no source and cannot write again.
        source_ = nullptr;
    }
    DataWindow::done(result);
}

} // namespace rw
