/*
 * Shows a text read-only and saves it as displayed. LoadTxtFile decodes the bytes into fullText_,
 * from which WrapText derives shown_, the text both the box and SaveFile use; wrapping leaves
 * fullText_ alone, so turning it off brings the first lines back. fileName_, fromMemory_ and
 * diskStamp_ together say which disk file, if any, the window stands for. Loading and saving set
 * that link, and LetGoOfFile cuts it but keeps the name.
 */
#include "shell/TextForm.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "controls/CheckRadio.h"
#include "controls/WinColour.h"
#include "patchdata/Cp1252.h"
#include "platform/NameBytes.h"
#include "shell/AskingWrite.h"
#include "shell/FileBuffer.h"
#include "shell/HeadingLabel.h"
#include "shell/MDI.h"
#include "shell/OpenWindows.h"
#include "shell/PathHelpers.h"
#include "shell/ProgramIcon.h"
#include "shell/SaveFlag.h"
#include "shell/ScreenTwips.h"
#include "shell/SyxForms.h"
#include "shell/TextWrap.h"
#include "shell/WhatsThisHelp.h"
#include "shell/WindowCaptions.h"
#include "shell/WindowLimits.h"

namespace rw {

namespace {

constexpr int32_t TextBackColour = 0xD0C0C0;
// Sizes in twips, as the window is first laid out.
constexpr int FormWidth = 6975, FormHeight = 4665;
// Limits for the child window around the form, not for the form itself.
constexpr int MinimumWidth = 7095, MinimumHeight = 4815;
// The text box begins 15 twips above the heading's lower edge and overlaps it by that much;
// BelowText is the strip kept free under the box for the wrap option.
constexpr int HeadingHeight = 255, TextTop = 240, BelowText = 330;
constexpr int FlagTop = 30, FlagSize = 210;
constexpr int BoxLeft = 60, LabelLeft = 390, OptionAboveBottom = 255;
constexpr int ShapeWidth = 1695, ShapeHeight = 315;
// What the box's frame and scroll bar take from its width.
constexpr int WrapMargin = 270;

QFont Font(const char* family, QFont::StyleHint hint) {
    QFont font(family);
    font.setPointSizeF(8.25);
    font.setStyleHint(hint);
    return font;
}

} // namespace

TextForm::TextForm(QWidget* parent)
    : QWidget(parent), heading_(new QLabel("Contents of text file", this)),
      saveFlag_(new QLabel(this)), text_(new QPlainTextEdit(this)), shape_(new QWidget(this)),
      wrap_(new CheckRadio(this)), wrapLabel_(new QLabel("Wrap long lines", this)) {
    // The text box takes this font from the form. WrapWidth measures one X for every character, so
    // the font has to stay monospaced.
    setFont(Font("Courier New", QFont::Monospace));
    setWindowIcon(ProgramIcon());
    SetHelpTopic(*this, TextWindowTopic);
    const QFont labelFont = Font("MS Sans Serif", QFont::SansSerif);

    heading_->setFont(labelFont);
    StyleHeading(heading_);

    saveFlag_->setPixmap(SaveFlagPicture(TwipsToPixelsX(FlagSize)));
    saveFlag_->setObjectName("SaveFlag");
    saveFlag_->hide();

    text_->setObjectName("Text1");
    text_->setReadOnly(true);
    // The program breaks the lines itself: a save writes the lines shown.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Shown even for a short text, so that the fixed WrapMargin fits whatever the text's length.
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette back = text_->palette();
    back.setColor(QPalette::Base, FromWinColour(TextBackColour));
    text_->setPalette(back);

    shape_->setAutoFillBackground(true);
    QPalette shape = shape_->palette();
    shape.setColor(QPalette::Window, FromWinColour(TextBackColour));
    shape_->setPalette(shape);
    wrap_->setObjectName("CheckRadio1");
    wrapLabel_->setFont(labelFont);
    wrapLabel_->setAutoFillBackground(true);
    wrapLabel_->setPalette(shape);
    connect(wrap_, &CheckRadio::Click, this, [this] { WrapText(); });

    // The children have no places yet; resizeEvent gives them theirs.
    resize(TwipsToPixelsX(FormWidth), TwipsToPixelsY(FormHeight));
}

void TextForm::LoadTxtFile(const QString& fileName, const std::vector<uint8_t>& bytes,
                           bool onlyInMemory, const FileStamp& stamp) {
    fullText_ = QString::fromStdString(Cp1252ToUtf8(bytes));
    // A file is known by where it is, whatever the working folder becomes.
    fileName_ = onlyInMemory || fileName.isEmpty() ? fileName : AbsolutePath(fileName);
    fromMemory_ = onlyInMemory;
    // A text from memory has no file to be compared with, so any stamp passed along with it is
    // dropped.
    diskStamp_ = onlyInMemory ? FileStamp{} : stamp;
    SetUnsaved(onlyInMemory);
    // Needs fileName_ and fromMemory_ set already, since DiskFile() is made from both.
    UpdateCaption();
    WrapText();
}

void TextForm::UpdateCaption() {
    setWindowTitle("TextFile - " + CaptionTitle(fileName_, DiskFile(), this));
}

// The text stays open, but DiskFile() is empty from here on, so other windows no longer count this
// one as showing the file, and the next save goes through the dialog.
void TextForm::LetGoOfFile() {
    fromMemory_ = true;
    diskStamp_ = {};
    SetUnsaved(true);
    UpdateCaption();
}

void TextForm::Activate() {
    if (MDI* main = MainWindow()) main->CheckFileMenus(this, 0);
}

bool TextForm::SaveFile(bool saveAs) {
    QString target = fileName_;
    // Without a disk file of its own the window has nothing to write over, so a plain save becomes
    // a save under a new name.
    saveAs = saveAs || fromMemory_ || fileName_.isEmpty();
    // Its own file, however the save came to it, is written over only as this window read
    // or last saved it, or when the user says so; another window's only when the user says
    // so.
    const auto mayWrite = [&](const QString& at, bool& another) {
        // The question about other windows comes first and a refusal ends it. The stamp is looked
        // at only where the path is this window's own file, since diskStamp_ says nothing about
        // another one.
        if (!MayWriteOverShownFile(at, this)) return false;
        const std::string path = NameBytes(at).toStdString();
        return fileName_.isEmpty() || !SameFile(path, NameBytes(fileName_).toStdString()) ||
               MayWriteOver(path, diskStamp_, another, BoxWriteAsks().changed);
    };
    // fileName_ and the flags change only after this succeeds, so a save refused or failed leaves
    // the window's name and marker as they were.
    if (!SaveTextFile(target, shown_, saveAs, &diskStamp_, mayWrite)) return Cancelled();
    fileName_ = target;
    fromMemory_ = false;
    SetUnsaved(false);
    LeaveFileTo(target, this);
    // Every window, not just this one: the new name may share its title with a file shown
    // elsewhere, or have stopped doing so.
    UpdateCaptions();
    return true;
}

// Gives false so that SaveFile can return it directly. The flag stays set after the call; the main
// window's close clears it.
bool TextForm::Cancelled() {
    CloseCancelled = true;
    return false;
}

void TextForm::SetWrap(bool on) {
    wrap_->SetValue(on);
    WrapText();
}

bool TextForm::Wrap() const {
    return wrap_->Value();
}

// Whole characters that fit, reckoned in twips. At 15 twips a pixel, a box 465 pixels wide is 6975
// twips and an X of 7 pixels is 105, so (6975 - 270) / 105 gives 63. A box narrower than the
// margin gives zero or less, which the wrapping counts as 1.
int TextForm::WrapWidth() const {
    const int boxWidth = text_->width() * TwipsPerPixelX();
    const int charWidth = QFontMetrics(text_->font()).horizontalAdvance('X') * TwipsPerPixelX();
    return charWidth > 0 ? (boxWidth - WrapMargin) / charWidth : 1;
}

void TextForm::WrapText() {
    // The member hides the function of the same name, hence rw::. The result is kept in shown_
    // because the box would give its text back with bare LF line ends.
    shown_ = Wrap() ? rw::WrapText(fullText_, WrapWidth()) : fullText_;
    text_->setPlainText(shown_);
}

void TextForm::SetUnsaved(bool unsaved) {
    unsaved_ = unsaved;
    saveFlag_->setVisible(unsaved);
}

void TextForm::resizeEvent(QResizeEvent*) {
    if (isMinimized()) return;
    const int w = width(), h = height();
    const auto x = [](int twips) { return TwipsToPixelsX(twips); };
    const auto y = [](int twips) { return TwipsToPixelsY(twips); };
    heading_->setGeometry(0, 0, w, y(HeadingHeight));
    const int flag = x(FlagSize);
    saveFlag_->setGeometry(w - flag - 2, y(FlagTop), flag, flag);
    // The box gets what the heading and the option strip leave: at 15 twips a pixel and a height
    // of 311 pixels, 311 - 16 - 22 = 273.
    text_->setGeometry(0, y(TextTop), w, h - y(TextTop) - y(BelowText));
    wrap_->move(x(BoxLeft), h - y(OptionAboveBottom));
    wrapLabel_->move(x(LabelLeft), h - y(OptionAboveBottom));
    wrapLabel_->adjustSize();
    shape_->setGeometry(0, h - y(ShapeHeight), x(ShapeWidth), y(ShapeHeight));
    // Behind the option and its label, which lie on it.
    shape_->lower();
    // Last, because WrapWidth reads the width the text box has just been given.
    if (Wrap()) WrapText();
}

TextForm* ShowTextForm(QMdiArea& area, const QString& fileName, const std::vector<uint8_t>& bytes,
                       bool inMemory) {
    // Made without a parent: addSubWindow hands it to the child window, which deletes itself and
    // the form when closed.
    auto* form = new TextForm;
    form->LoadTxtFile(fileName, bytes, inMemory, inMemory ? FileStamp{} : FileBufferStamp);
    QMdiSubWindow* child = area.addSubWindow(form);
    child->setAttribute(Qt::WA_DeleteOnClose);
    HoldWindowLimits(*child, MinimumTwips(MinimumWidth, MinimumHeight));
    child->show();
    return form;
}

} // namespace rw
