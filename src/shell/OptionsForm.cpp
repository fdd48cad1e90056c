/*
 * Runs the options dialog: fills its controls from the global Settings, keeps the edited colours,
 * font and folder in members, and on OK writes everything to Settings and then to the registry
 * store. The constructor makes the frame and the four pages, whose controls come from the Build
 * methods, and only then loads values into them. The colour and font buttons change shown_ and
 * shownFont_, and ShowColours repaints the previews from these. Defaults works on Settings
 * directly, which is why reject puts back the copies taken at opening.
 */
#include "shell/OptionsForm.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "controls/CheckRadio.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "platform/RegistryStore.h"
#include "shell/ColourDialog.h"
#include "shell/FontDialog.h"
#include "shell/OptionsPageKit.h"
#include "shell/ProgramIcon.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"

namespace rw {

namespace {

// These sizes and places are in twips and are turned into pixels where they are used.
constexpr int FormWidth = 6075, FormHeight = 4935;
constexpr int TabTop = 90;
constexpr int TabLeft[] = {90, 1170, 2280, 3360};

const char* const TabTexts[] = {"Click", "Folder", "User", "Colours"};

// Gives a pointer to member, so that one number picks the same colour in Settings.Colours and in
// shown_. The numbers are those of OptionsForm::Colour, where 7 is not used; DragText, 9, is
// reached through the default case.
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
    // Qt accepts weights from 1 to 1000, so a stored 0 becomes 1.
    font.setWeight(QFont::Weight(std::clamp(f.Weight, 1, 1000)));
    font.setItalic(f.Italic);
    return font;
}

QString HomeIfEmpty(const QString& folder) {
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// Packs the click choices into one number for the store: single click for web links and for
// archive files, with the rest off, gives 2 + 8 = 10.
int32_t ClickBits(const ShellSettings& s) {
    return (s.SpareClickOption0 ? 1 : 0) | (s.WebLinkSingleClick ? 2 : 0) |
           (s.WebFileSingleClick ? 4 : 0) | (s.ZipFileSingleClick ? 8 : 0) |
           (s.SpareClickOption4 ? 16 : 0);
}

} // namespace

// "/a/b/" is cleaned to "/a/b" and gives "/a"; "/a" has its only slash at 0 and gives "/". A name
// without a slash comes back as it is. Repeated calls thus end at a folder that is its own parent,
// which ShowFolder's loop relies on to stop.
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
    // The pages are added in the order of the Page enum, so its values serve as indexes into the
    // stack and into tabs_.
    for (int i = 0; i < 4; ++i) pages_->addWidget(new QWidget);
    BuildClickPage(pages_->widget(ClickPage));
    BuildFolderPage(pages_->widget(FolderPage));
    BuildUserPage(pages_->widget(UserPage));
    BuildColoursPage(pages_->widget(ColoursPage));

    name_->setText(QString::fromStdString(Settings.UserName));
    info_->setPlainText(QString::fromStdString(Settings.UserInfo));
    // The same order as the groups in BuildClickPage: web links, web files, archive files.
    const bool single[] = {Settings.WebLinkSingleClick, Settings.WebFileSingleClick,
                           Settings.ZipFileSingleClick};
    for (std::size_t g = 0; g < 3; ++g) {
        options_[g][0]->SetValue(single[g]);
        options_[g][1]->SetValue(!single[g]);
    }
    // Bit k belongs to filters_[k]: a value of 5 ticks the first and the third box. OkClick puts
    // the number together the same way.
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

// The white mark reaches 60 twips beyond the tab at each side and 3 pixels above and below. It is
// a sibling of the buttons, so it has to be lowered or it would cover them.
void OptionsForm::ShowPage(int i) {
    const QRect tab = tabs_[std::size_t(i)]->geometry();
    tabMark_->setGeometry(tab.left() - TwipsToPixelsX(60), tab.top() - 3,
                          tab.width() + 2 * TwipsToPixelsX(60), tab.height() + 6);
    tabMark_->lower();
    pages_->setCurrentIndex(i);
}

// The folder list shows the folders from the root down to folder, then the folders in
// it, each indented one step further.
void OptionsForm::ShowFolder(const QString& folder) {
    const QDir dir(folder);
    // A folder that can't be listed is not kept: folder_ falls back to the saved start folder, or
    // to the home folder when none is saved, and that is what OK would store and Up would start
    // from.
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
    // Climbs to the root and puts each folder in front: "/a/b" gives "/", "/a", "/a/b".
    for (QString f = folder_;; f = ParentFolder(f)) {
        chain.prepend(f);
        if (ParentFolder(f) == f) break;
    }
    const auto add = [this](const QString& path, int depth, bool open) {
        const QString name = path == "/" ? "/" : QDir(path).dirName();
        auto* entry =
            new QListWidgetItem(QString(depth * 3, ' ') + (open ? "- " : "+ ") + name, dir_);
        // The text carries indent and sign, so the full path is kept beside it for the click
        // handlers.
        entry->setData(Qt::UserRole, path);
        return entry;
    };
    for (qsizetype i = 0; i < chain.size(); ++i) add(chain[i], int(i), true);
    // Selects the opened folder itself, the last of the chain, before its subfolders are added
    // below it.
    dir_->setCurrentRow(int(chain.size() - 1));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(dir.filePath(sub), int(chain.size()), false);
}

// Repaints the previews from shown_ and shownFont_ alone, so it must be called after each change
// to them. The stored and the modified preview share their colours; the marker bar is what sets
// the modified one apart. The marker has no text, hence the empty text colour.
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
    // Only the copy changes here; Settings gets the colour at OK.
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

// The defaults go into Settings at once and are copied from there to the previews, so they are in
// use before OK is pressed.
void OptionsForm::SetDefaultsClick() {
    SetDefaultColours();
    SetDefaultFont();
    shown_ = Settings.Colours;
    shownFont_ = Settings.Font;
    ShowColours();
}

// QDialog also comes here for Escape and the close box, so restoring the settings here covers
// every way of dismissing the dialog.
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
    // ClickBits reads the flags from Settings, so they must have been set above.
    SetRegistryValue(store_, "Vell\\Settings", "Click", ClickBits(s));
    SetRegistryValue(store_, "Vell\\Settings", "Filters", s.LinkFilters);
    SetRegistryValue(store_, "Startup", "Directory", s.StartupDirectory.toStdString(), false);
    s.Colours = shown_;
    SetRegistryValue(store_, "Multi", "Colours", ColoursValue(s.Colours));
    // The form keeps no copy of the custom colours; they are stored as they stand in Settings.
    SetRegistryValue(store_, "Multi", "CustomColours", std::span<const uint8_t>(s.CustomColours));
    s.Font = shownFont_;
    SetRegistryValue(store_, "Multi", "Font", FontValue(s.Font));
    accept();
}

// The form lives on the stack for the length of exec, so each opening starts from the settings of
// that moment.
void ShowOptions(RegistryStore& store, QWidget* owner) {
    OptionsForm dialog(store, owner);
    dialog.exec();
}

} // namespace rw
