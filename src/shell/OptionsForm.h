#pragma once
// The Options dialog (Tools > Options): how links and files are picked in the web and
// archive windows, the link filters, the default folder, the user's name and patch
// information, and the colours and font of the patch boxes. It works on copies; OK
// stores them in the settings and the store, Cancel (or the close box) drops them and
// puts back what was in use when it opened, also after Defaults.

#include <array>

#include <QDialog>

#include "shell/SettingsLayouts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace rw {

class Button49x21;
class Button65x25;
class CheckRadio;
class RegistryStore;

// The folder above folder; the root stays the root.
QString ParentFolder(const QString& folder);

class OptionsForm : public QDialog {
    Q_OBJECT
  public:
    enum Page { ClickPage, FolderPage, UserPage, ColoursPage };
    enum Colour {
        PresetBox = 0,
        StoredBox = 1,
        Marker = 2,
        CurrentBox = 3,
        DragBox = 4,
        PresetText = 5,
        StoredText = 6,
        CurrentText = 8,
        DragText = 9
    };

    OptionsForm(RegistryStore& store, QWidget* owner);

    // The controls, by their names.
    Button65x25* TabButton(int i) const { return tabs_[std::size_t(i)]; }
    int ShownPage() const;
    CheckRadio* Option(int group, int i) const {
        return options_[std::size_t(group)][std::size_t(i)];
    }
    CheckRadio* FilterImage() const { return filters_[0]; }
    CheckRadio* FilterOther() const { return filters_[1]; }
    CheckRadio* FilterStrong() const { return filters_[2]; }
    QString Folder() const { return folder_; }
    QListWidget* Dir1() const { return dir_; }
    QToolButton* Up() const { return up_; }
    QLineEdit* NameText() const { return name_; }
    QLabel* Label3(int i) const { return previews_[std::size_t(i)]; }
    Button49x21* ModifyColour(int i) const { return modify_[std::size_t(i)]; }
    Button49x21* ModifyFont() const { return modifyFont_; }
    Button49x21* SetDefaults() const { return defaults_; }
    Button65x25* Command1() const { return ok_; }
    Button65x25* Command2() const { return cancel_; }
    // What the previews show.
    const PatchBoxColours& ShownColours() const { return shown_; }

  protected:
    void reject() override;

  private:
    void BuildClickPage(QWidget* page);
    void BuildFolderPage(QWidget* page);
    void BuildUserPage(QWidget* page);
    void BuildColoursPage(QWidget* page);
    void ShowPage(int i);
    void ShowFolder(const QString& folder);
    void ShowColours();
    void ModifyColourClick(int i);
    void ModifyFontClick();
    void SetDefaultsClick();
    void OkClick();

    RegistryStore& store_;
    QString folder_;
    PatchBoxColours shown_;
    PatchFont shownFont_;
    // What was in use when the dialog opened, put back by Cancel.
    PatchBoxColours coloursAtOpen_;
    PatchFont fontAtOpen_;

    std::array<Button65x25*, 4> tabs_{};
    QWidget* tabMark_;
    QStackedWidget* pages_;
    std::array<std::array<CheckRadio*, 2>, 3> options_{};
    std::array<CheckRadio*, 3> filters_{};
    QListWidget* dir_ = nullptr;
    QToolButton* up_ = nullptr;
    QLineEdit* notReadable_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    std::array<QLabel*, 5> previews_{};
    QWidget* marker_ = nullptr;
    std::array<Button49x21*, 10> modify_{};
    Button49x21* modifyFont_ = nullptr;
    Button49x21* defaults_ = nullptr;
    Button65x25* ok_;
    Button65x25* cancel_;
};

// Tools > Options: a new dialog, modal, owned by owner.
void ShowOptions(RegistryStore& store, QWidget* owner);

} // namespace rw
