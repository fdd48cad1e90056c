/*
 * Gives the program's menus their own look through a proxy style, and lets a typed letter pick
 * their items. SetupOwnerDrawnMenus has to run first: it walks the menus in a fixed order and
 * stores a running number on each action. drawControl looks that number up again, and the Kinds
 * table turns it into the way the item is drawn; an action without a number is left to the base
 * style and is passed over by MnemonicItem. An item added to or moved in these menus shifts the
 * numbers after it, so the table has to change with it.
 */
#include "shell/OwnerDrawnMenus.h"

#include <array>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "shell/MainMenus.h"
#include "shell/MenuIcons.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

// The dynamic property on an action that holds its number; MenuItemIndex reads it back.
constexpr const char* IndexProperty = "MenuItemIndex";

// By item index, 0 to 40 in the walk's order.
constexpr std::array<MenuKind, 41> Kinds = {
    MenuIconItem,    MenuIconItem,    MenuIconItem,    MenuPlain,       MenuIconItem,
    MenuSeparator,   MenuIconItem,    MenuIconItem,    MenuSeparator,   MenuPlain,
    MenuPlain,       MenuPlain,       MenuPlain,       MenuIconItem,    MenuIconItem,
    MenuIconItem,    MenuSeparator,   MenuIconItem,    MenuSeparator,   MenuIconItem,
    MenuIconItem,    MenuIconItem,    MenuPlain,       MenuPlain,       MenuPlain,
    MenuIconItem,    MenuIconItem,    MenuSeparator,   MenuWindowEntry, MenuWindowEntry,
    MenuWindowEntry, MenuWindowEntry, MenuWindowEntry, MenuWindowEntry, MenuWindowEntry,
    MenuWindowEntry, MenuPlain,       MenuIconItem,    MenuIconItem,    MenuSeparator,
    MenuIconItem,
};

// These measures are in pixels, not in twips.
constexpr int ItemHeight = 18;
constexpr int SeparatorHeight = 7;
constexpr int ExtraWidth = 52;
constexpr int TextLeft = 21;

const QColor SelectedBand(0x50, 0x50, 0xA0);
const QColor GreyedText(0xD0, 0xD0, 0xD0);

// A tab parts caption and shortcut in a menu text: "Open\tCtrl+O" gives "Open" here and "Ctrl+O"
// below.
QString CaptionOf(const QString& text) {
    return text.section('\t', 0, 0);
}

QString ShortcutOf(const QString& text) {
    return text.contains('\t') ? text.section('\t', 1).trimmed() : QString();
}

// The shortcut text of an item as the menu lays it out.
QString ShortcutOf(const QAction* item) {
    // A shortcut written into the text goes before the one set on the action.
    if (item->text().contains('\t')) return ShortcutOf(item->text());
    return item->shortcut().toString(QKeySequence::NativeText);
}

// The menu widens every item by its widest shortcut after measuring them: what an item
// asks for leaves that room out, so the menu ends up as wide as its widest item.
int ReservedShortcutWidth(const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu) return 0;
    int widest = 0;
    for (const QAction* item : menu->actions())
        if (item->isVisible() && !item->isSeparator())
            widest = std::max(widest, menu->fontMetrics().horizontalAdvance(ShortcutOf(item)));
    return widest;
}

// The style option doesn't say which action it is for, so the action is found by the middle of its
// rectangle. Null outside a QMenu, which MenuItemIndex turns into -1.
const QAction* ItemAt(const QStyleOption* option, const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    return menu ? menu->actionAt(option->rect.center()) : nullptr;
}

// The arrow at the right end of an item that opens a submenu, as the platform draws
// it beside an item the program draws itself.
void DrawSubmenuArrow(const QRect& item, const QColor& colour, QPainter& p) {
    // In an item whose last column is 199 the tip is at 194 and the back edge at 190.
    const int tip = item.right() - 5, middle = item.center().y();
    const QPoint arrow[] = {{tip - 4, middle - 4}, {tip, middle}, {tip - 4, middle + 4}};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(arrow, 3);
}

// Paints the whole item in layers, background first, then text, gutter picture and icon, so each
// lies over the one before.
void DrawItem(const QStyleOptionMenuItem& item, int index, QPainter& p) {
    const bool separator = index < WindowEntryIndex && MenuKindOf(index) == MenuSeparator;
    const bool icon = index < WindowEntryIndex && MenuKindOf(index) == MenuIconItem;
    const bool entry = index >= WindowEntryIndex || MenuKindOf(index) == MenuWindowEntry;
    const bool greyed = !(item.state & QStyle::State_Enabled);
    // A greyed item gets no band under the mouse.
    const bool selected = !greyed && (item.state & QStyle::State_Selected);
    const QColor back = selected ? SelectedBand : QColor(Qt::white);
    const QColor text = greyed ? GreyedText : selected ? QColor(Qt::white) : QColor(Qt::black);
    const QRect r = item.rect;

    p.save();
    p.fillRect(r, back);
    if (separator) {
        p.setPen(Qt::black);
        p.drawLine(r.left() + 22, r.top() + 3, r.right() - 3, r.top() + 3);
        // The gutter picture is cut to the separator's height, or it would run on below the item.
        p.drawPixmap(r.left(), r.top(), MenuIcons::UnClickImage(), 0, 0, MenuIcons::GutterSize,
                     SeparatorHeight);
        p.restore();
        return;
    }
    QRect textRect = r.adjusted(TextLeft, std::max(0, (TwipsPerPixelY() - 11) / 2), 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p.setPen(text);
    p.drawText(textRect, flags, CaptionOf(item.text));
    const QString shortcut = ShortcutOf(item.text);
    if (!shortcut.isEmpty()) {
        // Sets the shortcut 4 pixels in from the right edge: in an item 150 wide from 0, a
        // shortcut of 40 starts at 150 - 40 - 4 = 106.
        textRect.setLeft(r.right() + 1 - MenuTextWidth(shortcut) - 4);
        p.drawText(textRect, flags, shortcut);
    }
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) DrawSubmenuArrow(r, text, p);
    // Left out on a selected item, so that the band runs on under the icon.
    if (!selected) p.drawPixmap(r.left(), r.top(), MenuIcons::UnClickImage());
    if (icon) p.drawPixmap(r.left() + 1, r.top() + 1, MenuIcons::Icon(index));
    if (entry)
        p.drawPixmap(r.left() + 1, r.top() + 1,
                     item.checked ? MenuIcons::CheckImage() : MenuIcons::UnCheckImage());
    p.restore();
}

// Runs the program's item a typed letter marks before the menu looks at plug-in items.
class MnemonicFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrows and function keys carry no text and go on to the menu, as do letters typed with
        // Ctrl or Meta.
        if (!menu || key->text().size() != 1 ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        QAction* item = MnemonicItem(*menu, key->text().at(0));
        if (!item) return false;
        if (item->isEnabled()) {
            // Enter on the item: a submenu opens, a command runs and the menus close.
            menu->setActiveAction(item);
            // This event passes through the same filter, but it has no text, so it is let through
            // to the menu and doesn't loop.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        }
        // The letter of a disabled item is swallowed too, so it can't fall through to another item
        // with the same letter.
        return true;
    }
};

} // namespace

// -1 stands for an action without a number, and for null.
int MenuItemIndex(const QAction* item) {
    const QVariant v = item ? item->property(IndexProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

MenuKind MenuKindOf(int itemIndex) {
    if (itemIndex >= WindowEntryIndex) return MenuWindowEntry;
    // Numbers outside the table are drawn as plain items instead of being read past its end.
    return itemIndex >= 0 && itemIndex < int(Kinds.size()) ? Kinds[std::size_t(itemIndex)]
                                                           : MenuPlain;
}

QFont MenuFont() {
    QFont font;
    // Tried in this order; the first family installed is used.
    font.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans"});
    font.setPointSizeF(8.25);
    return font;
}

int MenuTextWidth(const QString& text) {
    // Made at the first call and kept, as items are measured and drawn often. Fonts need the
    // application object, so no call may come before it exists.
    static const QFontMetrics metrics(MenuFont());
    return metrics.horizontalAdvance(text);
}

// The proxy takes ownership of its base style, so it gets a new one of the same name and not the
// application's own object.
OwnerDrawnMenuStyle::OwnerDrawnMenuStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QSize OwnerDrawnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // One pixel wide, so a separator never decides the width of the menu.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) return {1, SeparatorHeight};
    const int width =
        MenuTextWidth(CaptionOf(item->text)) + MenuTextWidth(ShortcutOf(item->text)) + ExtraWidth;
    // With a caption of 60 and a shortcut of 40 the item needs 60 + 40 + 52 = 152. If the menu's
    // widest shortcut is 50, it asks for 102, and the menu adds the 50 again.
    return {width - ReservedShortcutWidth(widget), ItemHeight};
}

void OwnerDrawnMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const int index = element == CE_MenuItem && item ? MenuItemIndex(ItemAt(option, widget)) : -1;
    if (index < 0) return QProxyStyle::drawControl(element, option, painter, widget);
    DrawItem(*item, index, *painter);
}

int OwnerDrawnMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        // Without margins the items reach the edges of the menu, and so do the band and the
        // gutter.
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int OwnerDrawnMenuStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                   const QWidget* widget, QStyleHintReturn* returnData) const {
    // Keeps the mnemonic letters underlined at all times, not just while Alt is held.
    if (hint == SH_UnderlineShortcut) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Returns the first visible numbered item whose caption marks the letter, in either case: X finds
// "E&xit". A disabled item is returned too, and the caller deals with it.
QAction* MnemonicItem(const QMenu& menu, QChar character) {
    const QString mark = QString('&') + character.toLower();
    for (QAction* item : menu.actions()) {
        const int index = MenuItemIndex(item);
        if (index < 0 || index >= WindowEntryIndex || !item->isVisible()) continue;
        // A doubled ampersand is a literal one and has to go first, or D would find "R&&D".
        const QString caption = CaptionOf(item->text()).toLower().replace("&&", "");
        if (caption.contains(mark)) return item;
    }
    return nullptr;
}

void SetupOwnerDrawnMenus(MainMenus& menus, OwnerDrawnMenuStyle& style) {
    // Owned by the style, which the menus don't own; the style must therefore outlive them.
    auto* filter = new MnemonicFilter(&style);
    // Runs on from menu to menu and counts separators as well.
    int index = 0;
    const auto walk = [&](QMenu* menu, qsizetype from) {
        menu->setStyle(&style);
        menu->setFont(MenuFont());
        menu->installEventFilter(filter);
        const QList<QAction*> items = menu->actions();
        for (qsizetype i = from; i < items.size(); ++i) {
            // The window list's entries sit at their walk places; they carry their list
            // position once the list shows them.
            const bool entry = MenuKindOf(index) == MenuWindowEntry;
            // Places 28 to 35 are the window entries, so 28 becomes WindowEntryIndex and 35
            // becomes WindowEntryIndex + 7.
            items[i]->setProperty(IndexProperty, entry ? WindowEntryIndex + (index - 28) : index);
            ++index;
        }
    };
    // The walk doesn't go down into submenus, so each menu is named here, in the order the Kinds
    // table was laid out.
    walk(menus.mnuFile, 0);
    walk(menus.mnuNew, 0);
    walk(menus.mnuWeb, 0);
    walk(menus.mnuTools, 1); // the plug-in template at the top stays the platform's
    walk(menus.mnuConvert, 0);
    walk(menus.mnuWindow, 0);
    walk(menus.mnuHelp, 0);
}

} // namespace rw
