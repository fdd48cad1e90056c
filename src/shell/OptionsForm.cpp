#include "shell/OptionsForm.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>

#include "controls/CheckRadio.h"
#include "controls/FitText.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "platform/RegistryStore.h"
#include "shell/ColourDialog.h"
#include "shell/FontDialog.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"

namespace rw {

namespace {

constexpr int FormWidth = 6075, FormHeight = 4935;
constexpr int TabTop = 90;
constexpr int TabLeft[] = {90, 1170, 2280, 3360};
constexpr int PageLeft = 90, PageTop = 600, PageWidth = 5895, PageHeight = 3720;
constexpr int HeadingHeight = 255;
constexpr int32_t PreviewBack = 0x202020;

const char* const TabTexts[] = {"Click", "Folder", "User", "Colours"};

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
    QLabel* text = Text(page, label, left + 300, top - 15);
    box->setAccessibleName(text->text());
    return box;
}

template <typename Button> Button* Push(QWidget* parent, const QString& text, int left, int top) {
    auto* button = new Button(parent);
    button->SetButtonText(text);
    button->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    return button;
}

uint32_t PatchBoxColours::*Slot(int i) {
    switch (i) {
    case OptionsForm::PresetBox:
        return &PatchBoxColours::PresetBoxColour;
    case OptionsForm::StoredBox:
        return &PatchBoxColours::StoredBoxColour;
    case OptionsForm::Marker:
        return &PatchBoxColours::ModifiedMarkerColour;
    case OptionsForm::CurrentBox:
        return &PatchBoxColours::CurrentBoxColour;
    case OptionsForm::DragBox:
        return &PatchBoxColours::DragBoxColour;
    case OptionsForm::PresetText:
        return &PatchBoxColours::PresetTextColour;
    case OptionsForm::StoredText:
        return &PatchBoxColours::StoredTextColour;
    case OptionsForm::CurrentText:
        return &PatchBoxColours::CurrentTextColour;
    default:
        return &PatchBoxColours::DragTextColour;
    }
}

QFont PreviewFont(const PatchFont& f) {
    QFont font(QString::fromStdString(f.Name));
    font.setPointSizeF(f.Size);
    font.setWeight(QFont::Weight(std::clamp(f.Weight, 1, 1000)));
    font.setItalic(f.Italic);
    return font;
}

QString HomeIfEmpty(const QString& folder) {
    return folder.isEmpty() ? QDir::homePath() : folder;
}

int32_t ClickBits(const ShellSettings& s) {
    return (s.SpareClickOption0 ? 1 : 0) | (s.WebLinkSingleClick ? 2 : 0) |
           (s.WebFileSingleClick ? 4 : 0) | (s.ZipFileSingleClick ? 8 : 0) |
           (s.SpareClickOption4 ? 16 : 0);
}

} // namespace

QString ParentFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const qsizetype cut = clean.lastIndexOf('/');
    if (cut <= 0) return clean.startsWith('/') ? "/" : clean;
    return clean.left(cut);
}

OptionsForm::OptionsForm(RegistryStore& store, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      store_(store), coloursAtOpen_(Settings.Colours), fontAtOpen_(Settings.Font),
      tabMark_(new QWidget(this)), pages_(new QStackedWidget(this)),
      ok_(Push<Button65x25>(this, "OK", 3705, 4440)),
      cancel_(Push<Button65x25>(this, "Cancel", 4965, 4440)) {
    setWindowTitle("Options");
    setObjectName("OptionsForm");
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixelsX(FormWidth), TwipsToPixelsY(FormHeight));
    ok_->setObjectName("Command1");
    cancel_->setObjectName("Command2");

    tabMark_->setObjectName("Shape2");
    tabMark_->setStyleSheet("background: white; border: 1px solid black;");
    tabMark_->setAttribute(Qt::WA_StyledBackground);
    for (int i = 0; i < 4; ++i) {
        Button65x25* tab = Push<Button65x25>(this, TabTexts[i], TabLeft[i], TabTop);
        tab->setObjectName("TabButton");
        connect(tab, &SkinButton::Click, this, [this, i] { ShowPage(i); });
        tabs_[std::size_t(i)] = tab;
    }
    pages_->setGeometry(TwipsRect(PageLeft, PageTop, PageWidth, PageHeight));
    for (int i = 0; i < 4; ++i) pages_->addWidget(new QWidget);
    BuildClickPage(pages_->widget(ClickPage));
    BuildFolderPage(pages_->widget(FolderPage));
    BuildUserPage(pages_->widget(UserPage));
    BuildColoursPage(pages_->widget(ColoursPage));

    name_->setText(QString::fromStdString(Settings.UserName));
    info_->setPlainText(QString::fromStdString(Settings.UserInfo));
    const bool single[] = {Settings.WebLinkSingleClick, Settings.WebFileSingleClick,
                           Settings.ZipFileSingleClick};
    for (std::size_t g = 0; g < 3; ++g) {
        options_[g][0]->SetValue(single[g]);
        options_[g][1]->SetValue(!single[g]);
    }
    for (std::size_t k = 0; k < 3; ++k)
        filters_[k]->SetValue((Settings.LinkFilters & (1 << k)) != 0);
    ShowFolder(DefaultFolder());
    shown_ = Settings.Colours;
    shownFont_ = Settings.Font;
    ShowColours();

    connect(ok_, &SkinButton::Click, this, &OptionsForm::OkClick);
    connect(cancel_, &SkinButton::Click, this, &OptionsForm::reject);
    ShowPage(ClickPage);
    if (owner) move(owner->geometry().center() - rect().center());
}

int OptionsForm::ShownPage() const {
    return pages_->currentIndex();
}

void OptionsForm::ShowPage(int i) {
    const QRect tab = tabs_[std::size_t(i)]->geometry();
    tabMark_->setGeometry(tab.left() - TwipsToPixelsX(60), tab.top() - 3,
                          tab.width() + 2 * TwipsToPixelsX(60), tab.height() + 6);
    tabMark_->lower();
    pages_->setCurrentIndex(i);
}

void OptionsForm::BuildClickPage(QWidget* page) {
    Heading(page, "Web and File selection options");
    struct Group {
        const char* heading;
        const char* name;
        const char* single;
        const char* twice;
        int left, top;
    };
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
        twice->SetIndex(1);
        // The two boxes of a pair are one choice; only the single-click box is stored.
        connect(single, &CheckRadio::Click, twice, [twice](bool on) { twice->SetValue(!on); });
        connect(twice, &CheckRadio::Click, single, [single](bool on) { single->SetValue(!on); });
        options_[g] = {single, twice};
    }
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(TwipsRect(120, 1290, 5640, 30));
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
    connect(up_, &QToolButton::clicked, this, [this] { ShowFolder(ParentFolder(folder_)); });
    dir_ = new QListWidget(page);
    dir_->setObjectName("Dir1");
    dir_->setGeometry(TwipsRect(120, 780, 5640, 2820));
    connect(dir_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { folder_ = entry->data(Qt::UserRole).toString(); });
    connect(dir_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* entry) { ShowFolder(entry->data(Qt::UserRole).toString()); });
    notReadable_ = new QLineEdit("This folder cannot be read", page);
    notReadable_->setObjectName("Text1");
    notReadable_->setReadOnly(true);
    notReadable_->setGeometry(TwipsRect(120, 780, 5640, 315));
    notReadable_->hide();
}

// The folder list shows the folders from the root down to folder, then the folders in
// it, each indented one step further.
void OptionsForm::ShowFolder(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        dir_->hide();
        notReadable_->show();
        folder_ = HomeIfEmpty(Settings.StartupDirectory);
        return;
    }
    notReadable_->hide();
    dir_->show();
    dir_->clear();
    folder_ = dir.absolutePath();
    QStringList chain;
    for (QString f = folder_;; f = ParentFolder(f)) {
        chain.prepend(f);
        if (ParentFolder(f) == f) break;
    }
    const auto add = [this](const QString& path, int depth, bool open) {
        const QString name = path == "/" ? "/" : QDir(path).dirName();
        auto* entry =
            new QListWidgetItem(QString(depth * 3, ' ') + (open ? "- " : "+ ") + name, dir_);
        entry->setData(Qt::UserRole, path);
        return entry;
    };
    for (qsizetype i = 0; i < chain.size(); ++i) add(chain[i], int(i), true);
    dir_->setCurrentRow(int(chain.size() - 1));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(dir.filePath(sub), int(chain.size()), false);
}

void OptionsForm::BuildUserPage(QWidget* page) {
    Heading(page, "User and Default Setup information");
    QLabel* nameLabel = Text(page, "User name", 120, 360);
    name_ = new QLineEdit(page);
    name_->setObjectName("NameText");
    name_->setGeometry(TwipsRect(120, 630, 5640, 315));
    nameLabel->setBuddy(name_);
    QLabel* infoLabel =
        Text(page, "Other info (guitar make, connection method, amp etc)", 120, 1080);
    info_ = new QPlainTextEdit(page);
    info_->setObjectName("InfoText");
    info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_->setGeometry(TwipsRect(120, 1350, 5640, 2250));
    infoLabel->setBuddy(info_);
}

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
        if (rows[r].text >= 0)
            modify_[std::size_t(rows[r].text)] = Push<Button49x21>(page, "Text", 4080, top);
    }
    // The captions have the room left of the previews, whatever font the desktop
    // gives: all at the one size at which the longest fits.
    QFont captionFont = back->font();
    for (QLabel* c : captions)
        captionFont = FittingFont(captionFont, c->text(), c->width() - FitMargin);
    for (QLabel* c : captions) c->setFont(captionFont);
    marker_ = new QWidget(previews_[2]);
    marker_->setObjectName("Shape3");
    marker_->setAutoFillBackground(true);
    // Along the box's right edge, where the grid draws a modified cell's bar.
    const int markerWidth = TwipsToPixelsX(45);
    marker_->setGeometry(previews_[2]->width() - markerWidth, 0, markerWidth,
                         previews_[2]->height());
    for (std::size_t i = 0; i < modify_.size(); ++i)
        if (Button49x21* button = modify_[i]) {
            button->setObjectName("ModifyColour");
            connect(button, &SkinButton::Click, this, [this, i] { ModifyColourClick(int(i)); });
        }
    modifyFont_ = Push<Button49x21>(page, "Font", 4920, 600);
    modifyFont_->setObjectName("ModifyFont");
    defaults_ = Push<Button49x21>(page, "Defaults", 4920, 1200);
    defaults_->setObjectName("SetDefaults");
    connect(modifyFont_, &SkinButton::Click, this, &OptionsForm::ModifyFontClick);
    connect(defaults_, &SkinButton::Click, this, &OptionsForm::SetDefaultsClick);
}

void OptionsForm::ShowColours() {
    const auto paint = [](QWidget* w, uint32_t back, std::optional<uint32_t> text) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, FromWinColour(int32_t(back)));
        if (text) p.setColor(QPalette::WindowText, FromWinColour(int32_t(*text)));
        w->setPalette(p);
    };
    const PatchBoxColours& c = shown_;
    paint(previews_[0], c.PresetBoxColour, c.PresetTextColour);
    paint(previews_[1], c.StoredBoxColour, c.StoredTextColour);
    paint(previews_[2], c.StoredBoxColour, c.StoredTextColour);
    paint(previews_[3], c.CurrentBoxColour, c.CurrentTextColour);
    paint(previews_[4], c.DragBoxColour, c.DragTextColour);
    paint(marker_, c.ModifiedMarkerColour, std::nullopt);
    for (QLabel* preview : previews_) preview->setFont(PreviewFont(shownFont_));
}

void OptionsForm::ModifyColourClick(int i) {
    // The dialog opens on the colour in use, not on one picked earlier here.
    int32_t colour = int32_t(Settings.Colours.*Slot(i));
    if (!ShowColourDialog(colour, this)) return;
    shown_.*Slot(i) = uint32_t(colour);
    ShowColours();
}

void OptionsForm::ModifyFontClick() {
    PatchFont font = Settings.Font;
    if (!ShowFontDialog(font, this)) return;
    // The font keeps its point size as chosen: no round trip through pixels.
    shownFont_ = font;
    ShowColours();
}

void OptionsForm::SetDefaultsClick() {
    SetDefaultColours();
    SetDefaultFont();
    shown_ = Settings.Colours;
    shownFont_ = Settings.Font;
    ShowColours();
}

void OptionsForm::reject() {
    Settings.Colours = coloursAtOpen_;
    Settings.Font = fontAtOpen_;
    QDialog::reject();
}

void OptionsForm::OkClick() {
    ShellSettings& s = Settings;
    s.UserName = name_->text().toStdString();
    s.UserInfo = info_->toPlainText().toStdString();
    s.WebLinkSingleClick = options_[0][0]->Value();
    s.WebFileSingleClick = options_[1][0]->Value();
    s.ZipFileSingleClick = options_[2][0]->Value();
    s.SpareClickOption0 = s.SpareClickOption4;
    s.LinkFilters = (filters_[0]->Value() ? 1 : 0) + (filters_[1]->Value() ? 2 : 0) +
                    (filters_[2]->Value() ? 4 : 0);
    s.StartupDirectory = folder_;
    // A write that fails is not reported; the settings in use keep the new values.
    SetRegistryValue(store_, "Settings", "UserName", s.UserName, true);
    SetRegistryValue(store_, "Settings", "UserInfo", s.UserInfo, true);
    SetRegistryValue(store_, "Vell\\Settings", "Click", ClickBits(s));
    SetRegistryValue(store_, "Vell\\Settings", "Filters", s.LinkFilters);
    SetRegistryValue(store_, "Startup", "Directory", s.StartupDirectory.toStdString(), false);
    s.Colours = shown_;
    SetRegistryValue(store_, "Multi", "Colours", ColoursValue(s.Colours));
    SetRegistryValue(store_, "Multi", "CustomColours", std::span<const uint8_t>(s.CustomColours));
    s.Font = shownFont_;
    SetRegistryValue(store_, "Multi", "Font", FontValue(s.Font));
    accept();
}

void ShowOptions(RegistryStore& store, QWidget* owner) {
    OptionsForm dialog(store, owner);
    dialog.exec();
}

} // namespace rw
