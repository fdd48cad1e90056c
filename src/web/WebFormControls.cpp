// The web window's controls at their designed places, and how they follow the
// window's size: the link and file lists share the width 3 to 2.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "controls/CheckRadio.h"
#include "controls/FitText.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "shell/HeadingLabel.h"
#include "shell/ScreenTwips.h"
#include "shell/StatusPanel.h"
#include "web/WebForm.h"

namespace rw {

namespace {

constexpr int32_t ListBackColour = 0xD0C0C0;
constexpr int32_t TrackColour = 0xFF8080;
constexpr int32_t BarColour = 0x502030;
constexpr int StatusHeight = 315;

// BuildControls sets this on the window, and the child widgets inherit it. Where the desktop lacks
// the named family, the style hint has Qt pick another sans-serif one.
QFont LabelFont() {
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Takes twips counted from the corner of the widget's parent, so a child of a frame is placed
// within that frame.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

// A plain child widget doesn't paint its own background, so auto-fill has to be on for the colour
// to show.
QWidget* FilledShape(QWidget* parent, int32_t colour) {
    auto* shape = new QWidget(parent);
    shape->setAutoFillBackground(true);
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, FromWinColour(colour));
    shape->setPalette(p);
    shape->hide();
    return shape;
}

QLabel* Header(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    StyleHeading(label);
    return label;
}

QListWidget* List(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    QPalette p = list->palette();
    // Base is the palette role an item view paints behind its items; Window would leave the list's
    // colour unchanged.
    p.setColor(QPalette::Base, FromWinColour(ListBackColour));
    list->setPalette(p);
    return list;
}

// A label of the add dialog, one line high, its text kept whole within the designed
// width whatever the desktop's font.
void FittingLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    // Placed before the text is set, because SetFittingText gets no width and has only the label's
    // own to go by. The parent owns the label, and no pointer is kept as its text stays the same.
    auto* label = new QLabel(parent);
    Place(label, left, top, width, 225);
    SetFittingText(label, text);
}

template <class Button> Button* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->SetButtonText(text);
    return button;
}

} // namespace

// Making order matters: a later child is stacked above its earlier siblings, and several controls
// here overlap. The places given are the designed ones; LayOut replaces those that depend on the
// window's size.
void WebForm::BuildControls() {
    setFont(LabelFont());
    labels_[0] = new QLabel("Address :", this);
    labels_[1] = new QLabel(this);
    Place(labels_[0], 120, 180, 900, 225);
    Place(labels_[1], 120, 540, 960, 225);
    // The caption ends where the favourites box begins: smaller where the desktop's
    // font would make it touch the box.
    SetFittingText(labels_[1], "Favourites :");

    internetAddress_ = new QLineEdit(this);
    internetAddress_->setObjectName("InternetAddress");
    Place(internetAddress_, 1080, 120, 6675, 315);
    // Stop lies over the end of the address box, which runs to 1080 + 6675 = 7755 while Stop
    // starts at 7080. It has to be made after the box to be seen and clicked.
    abort_ = MakeButton<Button53x21>(this, "Abort", "Stop");
    Place(abort_, 7080, 120, 825, 315);
    abort_->hide();

    favourites_ = new QComboBox(this);
    favourites_->setObjectName("Favourites");
    Place(favourites_, 1080, 480, 3855, 315);
    addButton_ = MakeButton<Button53x21>(this, "AddButton", "Add");
    Place(addButton_, 5100, 480, 825, 315);
    addButton_->SetEnabled(false);
    removeButton_ = MakeButton<Button53x21>(this, "RemoveButton", "Remove");
    Place(removeButton_, 5970, 480, 825, 315);

    // Only holds the title and the history buttons: a border of its own would run under
    // the favourites box and the buttons.
    frame3_ = new QFrame(this);
    frame3_->setObjectName("Frame3");
    Place(frame3_, 60, 750, 4635, 465);
    // The title and the two history buttons are children of frame3_, so their places count from
    // its corner and move with it.
    webTitle_ = new QLabel(frame3_);
    webTitle_->setObjectName("webTitle");
    Place(webTitle_, 60, 165, 3075, 255);
    navBack_ = MakeButton<Button49x21>(frame3_, "NavBack", "<<");
    Place(navBack_, 3150, 120, 765, 315);
    navForwards_ = MakeButton<Button49x21>(frame3_, "NavForwards", ">>");
    Place(navForwards_, 3870, 120, 765, 315);

    progLabel_ = new QLabel(this);
    progLabel_->setObjectName("ProgLabel");
    Place(progLabel_, 4800, 780, 3015, 225);
    progLabel_->hide();
    shape4_ = FilledShape(this, TrackColour);
    shape4_->setObjectName("Shape4");
    Place(shape4_, 4800, 990, 2535, 135);
    // The bar starts at the same point as its track and must be made after it, or the track would
    // cover it.
    shape3_ = FilledShape(this, BarColour);
    shape3_->setObjectName("Shape3");
    Place(shape3_, 4800, 990, 135, 135);
    pcLabel_ = new QLabel("0%", this);
    pcLabel_->setObjectName("pcLabel");
    Place(pcLabel_, 7440, 960, 495, 195);
    pcLabel_->hide();

    hdr_[0] = Header(this, "Links :");
    hdr_[1] = Header(this, "Files :");
    Place(hdr_[0], 60, 1260, 4635, 255);
    Place(hdr_[1], 4800, 1260, 3090, 255);
    linkList_ = List(this, "LinkList");
    fileList_ = List(this, "FileList");
    Place(linkList_, 60, 1500, 4635, 2970);
    Place(fileList_, 4800, 1500, 3090, 2970);

    connectTimer_ = new QTimer(this);
    // Eight ticks a second once started; only the interval is set here.
    connectTimer_->setInterval(125);

    // The lines, the status line and its panels get no place here, since they hang on the window's
    // bottom edge; LayOut gives them theirs.
    for (QFrame*& line : line1_) {
        line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    statusLine_ = new QWidget(this);
    statusLine_->setObjectName("StatusLine");
    for (StatusPanel*& panel : panels_) {
        panel = new StatusPanel(statusLine_);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    // Comes last so that the add dialog is stacked above the lists and buttons it covers.
    BuildFavouritesFrame();
}

// The add dialog is a frame inside the window rather than a window of its own. LayOut doesn't
// touch it, so it keeps its designed place at every window size.
void WebForm::BuildFavouritesFrame() {
    favFrame_ = new QFrame(this);
    favFrame_->setObjectName("FavFrame");
    favFrame_->setFrameShape(QFrame::Box);
    // Without a filled background the controls underneath would show through.
    favFrame_->setAutoFillBackground(true);
    Place(favFrame_, 1080, 750, 3855, 3195);
    Place(Header(favFrame_, "Add to favourites"), 30, 120, 3795, 255);
    FittingLabel(favFrame_, "Display this name in the Favourites box :", 120, 480, 3615);
    favText_ = new QLineEdit(favFrame_);
    favText_->setObjectName("FavText");
    Place(favText_, 120, 810, 3615, 285);
    FittingLabel(favFrame_, "Choose level of filtering on links from this site -", 120, 1200, 3615);
    FittingLabel(favFrame_, "(this over-rides the filters set in Tools Options)", 120, 1440, 3615);
    // Each entry pairs the address of a member pointer with its caption, so the loop can set the
    // member. The object names below must stay in the same order.
    const std::array<std::pair<CheckRadio**, const char*>, 3> boxes{
        {{&filterImage_, "Filter out links from images"},
         {&filterOther_, "Filter out links to other sites"},
         {&filterStrong_, "Filter out non-html links"}}};
    const std::array<const char*, 3> names{"FilterImage", "FilterOther", "FilterStrong"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        CheckRadio* box = new CheckRadio(favFrame_);
        box->setObjectName(names[i]);
        // Only the corner is used, so the box keeps its own size. The rows fall at 1800, 2100 and
        // 2400 twips, each with its caption in a separate label to the right.
        box->move(TwipsRect(240, 1800 + 300 * int(i), 0, 0).topLeft());
        *boxes[i].first = box;
        FittingLabel(favFrame_, boxes[i].second, 540, 1800 + 300 * int(i), 3195);
    }
    favOk_ = MakeButton<Button49x21>(favFrame_, "FavOK", "OK");
    Place(favOk_, 2040, 2760, 765, 315);
    favCancel_ = MakeButton<Button49x21>(favFrame_, "FavCancel", "Cancel");
    Place(favCancel_, 2940, 2760, 765, 315);
    favFrame_->hide();
}

void WebForm::PlaceStop() {
    int seen = width();
    // The window's left edge in viewport coordinates is taken from the viewport's width: with a
    // viewport of 800 pixels and the window at 300, 500 are seen. mapTo needs the viewport to be
    // an ancestor of this window. With no viewport watched, the window's own width counts.
    if (watchedView_)
        seen = std::min(seen, watchedView_->width() - mapTo(watchedView_.data(), QPoint()).x());
    // However little of the window is seen, Stop stays right of the address caption.
    const int right = std::max(seen * TwipsPerPixelX(), 1080 + 870);
    Place(abort_, right - 870, 120, 825, 315);
}

// Works in twips from the current size, and clamps widths and heights that could fall below zero
// in a small window. It also sets the progress bar's length, so a changed progressPercent_ shows
// once this has run.
void WebForm::LayOut() {
    if (isMinimized()) return;
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    const int w = width() * tx, h = height() * ty;
    const int statusTop = h - StatusHeight;

    Place(internetAddress_, 1080, 120, std::max(0, w - 1275), 315);
    PlaceStop();
    Place(line1_[1], 0, statusTop - 30, w, 15);
    Place(line1_[0], 0, statusTop - 15, w, 15);

    // The 225 are the margins of 60 at both sides and the gap of 105 between the lists. A window
    // 7950 wide gives a = 7725, and so exactly the designed widths of 4635 and 3090.
    const int a = w - 225;
    const int frameWidth = a * 4635 / 7725;
    const int fileWidth = a * 3090 / 7725;
    Place(frame3_, 60, 750, frameWidth, 465);
    Place(webTitle_, 60, 165, std::max(0, frameWidth - 1540), 255);
    Place(hdr_[0], 60, 1260, frameWidth, 255);
    const int right = frameWidth + 165;
    Place(hdr_[1], right, 1260, fileWidth, 255);
    // The list starts at 1500 and ends 390 above the bottom edge, which clears the status line and
    // the two lines over it.
    const int listHeight = std::max(0, h - 1890);
    Place(linkList_, 60, 1500, frameWidth, listHeight);
    Place(fileList_, right, 1500, fileWidth, listHeight);
    // The 555 leave room for the percentage at the right: 3090 gives the designed track of 2535.
    const int trackWidth = std::max(0, fileWidth - 555);
    Place(shape4_, right, 990, trackWidth, 135);
    // At 40 percent a track of 2535 gives a bar of 1014. The bounds keep it within the track
    // should the percentage lie outside 0 to 100.
    const int barWidth = std::min(trackWidth, int(progressPercent_ * trackWidth / 100));
    Place(shape3_, right, 990, std::max(0, barWidth), 135);
    Place(progLabel_, right, 780, 3015, 225);
    Place(pcLabel_, w - 510, 960, 495, 195);
    Place(navBack_, frameWidth - 1485, 120, 765, 315);
    Place(navForwards_, frameWidth - 765, 120, 765, 315);

    // From here on the measures are pixels. The height is whatever remains below the top, so
    // rounding in the division leaves no gap at the bottom.
    statusLine_->setGeometry(0, statusTop / ty, width(), height() - statusTop / ty);
    const int panelHeight = statusLine_->height() - 2;
    const int clockWidth = 1500 / tx;
    // With a clock 100 pixels wide, this panel ends 103 pixels from the right edge and the clock
    // begins at 101, a gap of two.
    panels_[0]->setGeometry(1, 1, std::max(0, width() - clockWidth - 4), panelHeight);
    panels_[1]->setGeometry(width() - clockWidth - 1, 1, clockWidth, panelHeight);
}

} // namespace rw
