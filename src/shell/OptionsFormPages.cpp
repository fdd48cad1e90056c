// The four pages of the options dialog built: the click and link filter choices, the
// default folder list, the user's name and details, and the patch box colours with their
// previews and the buttons that change them.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include "controls/CheckRadio.h"
#include "controls/FitText.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "shell/OptionsForm.h"
#include "shell/OptionsPageKit.h"

namespace rw {

namespace {

// In twips, like the other places and sizes handed to TwipsRect and Push below.
constexpr int HeadingHeight = 255;
// Three equal parts, so the grey is the same whichever end red is at.
constexpr int32_t PreviewBack = 0x202020;

// A label leaves its background unpainted by default; without the auto fill the white of the
// palette would not show.
QLabel* Heading(QWidget* page, const QString& text) {
    auto* heading = new QLabel(text, page);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::Box);
    heading->setAutoFillBackground(true);
    QPalette white = heading->palette();
    white.setColor(QPalette::Window, Qt::white);
    heading->setPalette(white);
    heading->setGeometry(TwipsRect(0, 0, PageWidth, HeadingHeight));
    return heading;
}

// No layout manages these pages, so the label has to be sized to its text by hand.
QLabel* Text(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    label->adjustSize();
    return label;
}

// A check box with its label beside it.
CheckRadio* Box(QWidget* page, const char* name, const QString& label, int left, int top) {
    auto* box = new CheckRadio(page);
    box->setObjectName(name);
    box->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    // The label starts 300 twips to the right of the box and 15 higher, to line up with it.
    QLabel* text = Text(page, label, left + 300, top - 15);
    // The visible text belongs to a separate label, so the box needs the name itself for screen
    // readers.
    box->setAccessibleName(text->text());
    return box;
}

} // namespace

void OptionsForm::BuildClickPage(QWidget* page) {
    Heading(page, "Web and File selection options");
    struct Group {
        const char* heading;
        const char* name;
        const char* single;
        const char* twice;
        int left, top;
    };
    // The order fixes the first index of options_, which the constructor and OkClick use: 0 web
    // links, 1 web files, 2 archive files. Each pair of boxes is placed from its heading, so the
    // first group, at 360, has its boxes at 660 and 960.
    const Group groups[] = {
        {"WebPage link selection", "Option1", "Single-click on web links",
         "Double-click on web links", 120, 360},
        {"WebPage file selection", "Option2", "Single-click on file links",
         "Double-click on file links", 120, 2280},
        {"ZipFile file selection", "Option3", "Single-click on file links",
         "Double-click on file links", 3000, 2280},
    };
    for (std::size_t g = 0; g < 3; ++g) {
        const Group& gr = groups[g];
        Text(page, gr.heading, gr.left, gr.top);
        CheckRadio* single = Box(page, gr.name, gr.single, gr.left + 120, gr.top + 300);
        CheckRadio* twice = Box(page, gr.name, gr.twice, gr.left + 120, gr.top + 600);
        // Both boxes of a pair have the same object name; the index tells them apart.
        twice->SetIndex(1);
        // The two boxes of a pair are one choice; only the single-click box is stored.
        connect(single, &CheckRadio::Click, twice, [twice](bool on) { twice->SetValue(!on); });
        // The link runs both ways: switching either box off by a click switches the other on.
        connect(twice, &CheckRadio::Click, single, [single](bool on) { single->SetValue(!on); });
        // The single-click box must come first, since OkClick reads element 0 of each pair.
        options_[g] = {single, twice};
    }
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(TwipsRect(120, 1290, 5640, 30));
    // The place in filters_ is the bit number in LinkFilters, so the order of these three can't
    // change without changing the meaning of stored values.
    filters_[0] = Box(page, "FilterImage", "Filter out links from images", 240, 1440);
    filters_[1] = Box(page, "FilterOther", "Filter out links from other sites", 240, 1710);
    filters_[2] = Box(page, "FilterStrong", "Filter out non-html links", 240, 1980);
}

void OptionsForm::BuildFolderPage(QWidget* page) {
    Heading(page, "Default file location");
    up_ = new QToolButton(page);
    up_->setObjectName("Up");
    up_->setArrowType(Qt::UpArrow);
    up_->setToolTip("Up one folder");
    up_->setGeometry(TwipsRect(5430, 360, 330, 330));
    // Starts from folder_, which a click in the list may have moved: with "/a" shown and "/a/b"
    // clicked, Up shows "/a" again.
    connect(up_, &QToolButton::clicked, this, [this] { ShowFolder(ParentFolder(folder_)); });
    dir_ = new QListWidget(page);
    dir_->setObjectName("Dir1");
    dir_->setGeometry(TwipsRect(120, 780, 5640, 2820));
    // A click only picks the folder that OK will store and leaves the list as it is; activating an
    // entry opens it.
    connect(dir_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { folder_ = entry->data(Qt::UserRole).toString(); });
    // The path is taken out of the entry before ShowFolder runs, because ShowFolder clears the
    // list and that deletes the entry.
    connect(dir_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* entry) { ShowFolder(entry->data(Qt::UserRole).toString()); });
    // Lies over the top of the list's place; ShowFolder shows one of the two and hides the other.
    notReadable_ = new QLineEdit("This folder cannot be read", page);
    notReadable_->setObjectName("Text1");
    notReadable_->setReadOnly(true);
    notReadable_->setGeometry(TwipsRect(120, 780, 5640, 315));
    notReadable_->hide();
}

void OptionsForm::BuildUserPage(QWidget* page) {
    Heading(page, "User and Default Setup information");
    QLabel* nameLabel = Text(page, "User name", 120, 360);
    name_ = new QLineEdit(page);
    name_->setObjectName("NameText");
    name_->setGeometry(TwipsRect(120, 630, 5640, 315));
    // Ties the label to its field, so that assistive tools can tell what the field is for.
    nameLabel->setBuddy(name_);
    QLabel* infoLabel =
        Text(page, "Other info (guitar make, connection method, amp etc)", 120, 1080);
    info_ = new QPlainTextEdit(page);
    info_->setObjectName("InfoText");
    info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_->setGeometry(TwipsRect(120, 1350, 5640, 2250));
    infoLabel->setBuddy(info_);
}

// Builds the dark panel with a caption and a preview for each row, and beside it the buttons that
// change the row's colours. The previews get no colours here: the constructor calls ShowColours
// once all pages exist.
void OptionsForm::BuildColoursPage(QWidget* page) {
    Heading(page, "Patch Box colours & font");
    auto* back = new QWidget(page);
    back->setAutoFillBackground(true);
    QPalette dark = back->palette();
    dark.setColor(QPalette::Window, FromWinColour(PreviewBack));
    back->setPalette(dark);
    back->setGeometry(TwipsRect(120, 360, 2880, 3240));
    struct Row {
        const char* caption;
        const char* preview;
        int box, text; // the buttons, -1 for none
    };
    // The row order is the order of previews_, which ShowColours paints by fixed index. The two
    // numbers are Colour values and become the button's index in modify_.
    const Row rows[] = {
        {"Preset patches", "Preset patches", PresetBox, PresetText},
        {"Stored patches", "Stored", StoredBox, StoredText},
        {"Modified patch", "Modified", Marker, -1},
        {"Current patch", "Current", CurrentBox, CurrentText},
        {"Copying patch", "Drag & drop", DragBox, DragText},
    };
    Text(page, "Modify colours", 3240, 360);
    std::array<QLabel*, 5> captions{};
    for (int r = 0; r < 5; ++r) {
        // The place of the row on the page. Captions and previews are children of the panel, which
        // starts at 360, so they subtract that: row 2 has its buttons at 1800 and its preview at
        // 1440 in the panel, which is the same height on the page.
        const int top = 600 + r * 600;
        auto* caption = new QLabel(rows[r].caption, back);
        caption->setObjectName("RowCaption");
        caption->setGeometry(TwipsRect(120, top - 360, 1170, 375));
        caption->setStyleSheet("color: white;");
        captions[std::size_t(r)] = caption;
        auto* preview = new QLabel(rows[r].preview, back);
        preview->setObjectName("Label3");
        preview->setTextFormat(Qt::PlainText);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::Box);
        preview->setAutoFillBackground(true);
        preview->setGeometry(TwipsRect(1320, top - 360, 1380, 375));
        previews_[std::size_t(r)] = preview;
        Button49x21* box = Push<Button49x21>(page, r == 2 ? "Marker" : "Box", 3240, top);
        modify_[std::size_t(rows[r].box)] = box;
        // The marker is a bare bar with no text, so its row has no second button.
        if (rows[r].text >= 0)
            modify_[std::size_t(rows[r].text)] = Push<Button49x21>(page, "Text", 4080, top);
    }
    // The captions have the room left of the previews, whatever font the desktop
    // gives: all at the one size at which the longest fits.
    QFont captionFont = back->font();
    // The font is carried from one caption to the next and set only after the last, so all
    // captions share the result.
    for (QLabel* c : captions)
        captionFont = FittingFont(captionFont, c->text(), c->width() - FitMargin);
    for (QLabel* c : captions) c->setFont(captionFont);
    // A child of the modified patch's preview, so it is drawn over that label and placed in its
    // coordinates.
    marker_ = new QWidget(previews_[2]);
    marker_->setObjectName("Shape3");
    marker_->setAutoFillBackground(true);
    // Along the box's right edge, where the grid draws a modified cell's bar.
    const int markerWidth = TwipsToPixelsX(45);
    // At 96 dots per inch 45 twips are 3 pixels, so the bar covers the last three columns of the
    // preview.
    marker_->setGeometry(previews_[2]->width() - markerWidth, 0, markerWidth,
                         previews_[2]->height());
    // No Colour has the value 7, so that place in modify_ stays null and must be skipped.
    for (std::size_t i = 0; i < modify_.size(); ++i)
        if (Button49x21* button = modify_[i]) {
            button->setObjectName("ModifyColour");
            // The index is the Colour number itself, which ModifyColourClick hands to Slot.
            connect(button, &SkinButton::Click, this, [this, i] { ModifyColourClick(int(i)); });
        }
    modifyFont_ = Push<Button49x21>(page, "Font", 4920, 600);
    modifyFont_->setObjectName("ModifyFont");
    defaults_ = Push<Button49x21>(page, "Defaults", 4920, 1200);
    defaults_->setObjectName("SetDefaults");
    connect(modifyFont_, &SkinButton::Click, this, &OptionsForm::ModifyFontClick);
    connect(defaults_, &SkinButton::Click, this, &OptionsForm::SetDefaultsClick);
}

} // namespace rw
