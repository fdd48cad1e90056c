#pragma once
// The program's own look of the main window's drop-down menus: a light-grey gutter with
// an icon or a check box, the caption with its underlined mnemonic, the shortcut at the
// right, the selected item on a band of the program's colour, thin separators; and the
// mnemonic keys, where the program's items win over plug-in items that share a letter.
// The menu bar and the plug-in items keep the platform's look.

#include <QProxyStyle>

class QAction;
class QMenu;

namespace rw {

struct MainMenus;

enum MenuKind : int { MenuPlain = 0, MenuWindowEntry = 1, MenuIconItem = 2, MenuSeparator = 3 };

// The item index carried by each of the program's items: its place in the set-up walk,
// or 1000 plus the list position for a window-list entry; -1 for any other item.
constexpr int WindowEntryIndex = 1000;
int MenuItemIndex(const QAction* item);
MenuKind MenuKindOf(int itemIndex);

// W(t): the width in pixels of a text, "&" included, in the menus' font.
int MenuTextWidth(const QString& text);
// The font the menus are drawn and measured in.
QFont MenuFont();

class OwnerDrawnMenuStyle : public QProxyStyle {
  public:
    OwnerDrawnMenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Gives every item of the drop-down menus its item index in the walk's order (File,
// File > New, Web, Tools from its second item on, Tools > Convert Format, Window, Help),
// and puts the owner-drawn look and the mnemonic rule on each of those menus. Called
// once, before the plug-in items exist; style is kept by the caller.
void SetupOwnerDrawnMenus(MainMenus& menus, OwnerDrawnMenuStyle& style);

// The program's item that typing character in menu runs: the first shown item of the
// program whose caption marks that letter, ignoring case; none when no caption does.
QAction* MnemonicItem(const QMenu& menu, QChar character);

} // namespace rw
