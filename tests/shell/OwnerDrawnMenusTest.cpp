// The owner-drawn menus read from their pixels, as the user sees them, and their
// mnemonic keys.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindow.h"
#include "shell/MDI.h"
#include "shell/MenuIcons.h"
#include "shell/OwnerDrawnMenus.h"

using namespace rw;

namespace {

// The least that can stand in the window area as a document: a caption for the Window menu and a
// kind.
class Document : public QWidget, public IDocumentWindow {
  public:
    explicit Document(const QString& caption) { setWindowTitle(caption); }
    FormKind Kind() const override { return FormKind::Librarian; }
};

// Shows a real main window, because the menus are checked by what they paint and by the keys they
// receive. The store is declared before mdi, which is built on it, and so outlives it.
class OwnerDrawnMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        mdi->SetupOwnerDrawnMenus();
        mdi->CheckFileMenus(mdi.get(), 0); // no document: Save is greyed
        mdi->resize(1000, 800);
        mdi->show();
        QApplication::setActiveWindow(mdi.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    }
    void TearDown() override {
        StopDialogWatches();
        // A test may leave its menu open. The menu belongs to the main window, so it is closed
        // before that window is destroyed.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        mdi.reset();
    }
    // Returns the menu as painted, in the same coordinates as actionGeometry, and leaves it open
    // for the caller. A null action means no selection. EXPECT is used because a fatal assertion
    // cannot stand in a function that returns a value.
    QImage Grab(QMenu* menu, QAction* selected = nullptr) {
        menu->popup(mdi->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(selected);
        const QImage image = menu->grab().toImage();
        return image;
    }
    // Drops the alpha byte so that pixels compare equal to the plain six-digit colours below.
    static QRgb At(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }
    // Both edges of a QRect belong to it, hence the <= in the loops. The rectangle must lie inside
    // the image.
    static bool Holds(const QImage& image, QRect r, QRgb colour) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (At(image, {x, y}) == colour) return true;
        return false;
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
};

// Grey is the gutter behind the icons, Greyed the text of a disabled item and Band the background
// of the selected one.
constexpr QRgb White = 0xFFFFFF, Black = 0x000000, Grey = 0xC0C0C0, Greyed = 0xD0D0D0,
               Band = 0x5050A0;

TEST_F(OwnerDrawnMenusTest, PixelsOfGreyedSelectedAndSeparatorItems) {
    const MainMenus& m = mdi->Menus();
    {
        const QImage image = Grab(m.mnuFile, m.mnuFileSave);
        const QRect save = m.mnuFile->actionGeometry(m.mnuFileSave);
        // Leaves out the first 21 pixels, with the icon and the gutter, and 60 at the right end,
        // so that the search stays within the caption.
        const QRect text = save.adjusted(21, 0, -60, 0);
        EXPECT_TRUE(Holds(image, text, Greyed)) << "greyed text, also under the mouse";
        EXPECT_FALSE(Holds(image, text, Black));
        // Save is the active item here, but being disabled it gets no band: its right end stays
        // white and its gutter grey.
        EXPECT_EQ(At(image, {save.right() - 2, save.top() + 9}), White);
        EXPECT_EQ(At(image, {save.left() + 17, save.top() + 17}), Grey) << "gutter kept";
    }
    {
        const QImage image = Grab(m.mnuFile, m.mnuFileOpen);
        const QRect open = m.mnuFile->actionGeometry(m.mnuFileOpen);
        // The same spot that was gutter grey for Save now has the band's colour, as the selection
        // covers the whole width of an enabled item.
        EXPECT_EQ(At(image, {open.left() + 17, open.top() + 17}), Band) << "no gutter";
        EXPECT_EQ(At(image, {open.right() - 1, open.top() + 1}), Band);
        EXPECT_TRUE(Holds(image, open.adjusted(21, 0, 0, 0), White)) << "white text";
        EXPECT_FALSE(Holds(image, QRect(open.left() + 1, open.top() + 1, 16, 16), Band))
            << "the icon is drawn over the band";

        // Taken by position, the sixth entry, so the assertion below stops the test if the order
        // of the menu changes.
        QAction* separator = m.mnuFile->actions()[5];
        ASSERT_TRUE(separator->isSeparator());
        const QRect line = m.mnuFile->actionGeometry(separator);
        // Of the seven rows, the black line is row 3, with three rows above it and three below.
        EXPECT_EQ(line.height(), 7);
        EXPECT_EQ(At(image, {line.left() + 30, line.top() + 3}), Black);
        EXPECT_EQ(At(image, {line.left() + 30, line.top() + 2}), White);
        EXPECT_EQ(At(image, {line.left() + 21, line.top() + 3}), White) << "line from x = 22";
        EXPECT_EQ(At(image, {line.left() + 5, line.top() + 3}), Grey) << "gutter";
    }
}

TEST_F(OwnerDrawnMenusTest, ItemsWithASubmenuShowItsArrow) {
    const MainMenus& m = mdi->Menus();
    const struct {
        QMenu* menu;
        QAction* submenu;
        QAction* plain;
        QRgb colour; // the item's text colour (Convert Format is greyed with no document)
    } cases[] = {{m.mnuFile, m.mnuNew->menuAction(), m.mnuFileSaveAs, Black},
                 {m.mnuTools, m.mnuConvert->menuAction(), m.mnuOptions, Greyed}};
    for (const auto& c : cases) {
        const QImage image = Grab(c.menu);
        const auto arrowArea = [&](QAction* item) {
            const QRect r = c.menu->actionGeometry(item);
            // A strip ten pixels wide near the right edge, trimmed by two pixels at the top and
            // bottom to keep the neighbouring items out.
            return QRect(r.right() - 12, r.top() + 2, 10, r.height() - 4);
        };
        EXPECT_TRUE(Holds(image, arrowArea(c.submenu), c.colour)) << c.menu->title().toStdString();
        // An arrow could have either text colour, so a plain item is checked for both.
        EXPECT_FALSE(Holds(image, arrowArea(c.plain), Black)) << c.menu->title().toStdString();
        EXPECT_FALSE(Holds(image, arrowArea(c.plain), Greyed)) << c.menu->title().toStdString();
        c.menu->close();
    }
}

TEST_F(OwnerDrawnMenusTest, ItemSizesFollowTheFormula) {
    // Each menu is shown first, so that it has laid out its items before their geometry is read.
    for (QMenu* menu : {mdi->Menus().mnuFile, mdi->Menus().mnuTools, mdi->Menus().mnuHelp}) {
        Grab(menu);
        int widest = 0;
        for (const QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QString shortcut = a->shortcut().toString(QKeySequence::NativeText);
            // A caption of 80 pixels with a shortcut of 40 asks for 80 + 40 + 52 = 172. The widest
            // such sum becomes the width of all the visible rows, separators included.
            widest = std::max(widest, MenuTextWidth(a->text()) + MenuTextWidth(shortcut) + 52);
        }
        for (QAction* a : menu->actions()) {
            if (!a->isVisible()) continue;
            const QRect r = menu->actionGeometry(a);
            EXPECT_EQ(r.height(), a->isSeparator() ? 7 : 18) << a->objectName().toStdString();
            EXPECT_EQ(r.width(), widest) << a->objectName().toStdString();
        }
        menu->close();
    }
}

TEST_F(OwnerDrawnMenusTest, AMnemonicRunsTheProgramsItemFirst) {
    MainMenus& m = mdi->Menus();
    // Two plug-in items that mark the same letter as Options, above the program's items.
    for (const char* caption : {"&Organise", "M&odulate"}) {
        auto* plugIn = new QAction(caption, m.mnuTools);
        m.mnuTools->insertAction(m.mnuToolsSep, plugIn);
    }
    m.mnuToolsSep->setVisible(true);
    struct Case {
        QMenu* menu;
        Qt::Key key;
        QAction* runs;
    };
    const Case cases[] = {
        {m.mnuFile, Qt::Key_O, m.mnuFileOpen},
        {m.mnuTools, Qt::Key_O, m.mnuOptions},
    };
    for (const Case& c : cases) {
        QSignalSpy ran(c.runs, &QAction::triggered);
        QList<QSignalSpy*> others;
        for (QAction* a : c.menu->actions())
            if (a != c.runs) others << new QSignalSpy(a, &QAction::triggered);
        // The item may bring up a dialog that blocks the key press, so the handler that dismisses
        // it is set up beforehand. It is stopped after the key so that it does not last into the
        // next round.
        WhenShown<QDialog>([](QDialog& d) { d.reject(); });
        Grab(c.menu);
        QTest::keyClick(c.menu, c.key);
        StopDialogWatches();
        EXPECT_EQ(ran.count(), 1) << c.runs->objectName().toStdString();
        // Catches a key that runs a second item as well as the right one.
        for (QSignalSpy* s : others) EXPECT_EQ(s->count(), 0);
        qDeleteAll(others);
    }
    EXPECT_EQ(MnemonicItem(*m.mnuFile, 'z'), nullptr) << "no caption marks z";
    EXPECT_EQ(MnemonicItem(*m.mnuFile, 'X'), m.mnuFileExit) << "case does not matter";
}

TEST_F(OwnerDrawnMenusTest, WindowEntriesShowTheirBoxesAndIconsTheirPictures) {
    for (const char* caption : {"First", "Second"}) {
        QMdiSubWindow* frame = mdi->Area()->addSubWindow(new Document(caption));
        frame->show();
        // The last window made active is the second, so its entry must have the tick and the first
        // an empty box.
        mdi->Area()->setActiveSubWindow(frame);
    }
    const MainMenus& m = mdi->Menus();
    const QImage image = Grab(m.mnuWindow);
    const QRect first = m.mnuWindow->actionGeometry(m.mnuWinList[0]);
    const QRect second = m.mnuWindow->actionGeometry(m.mnuWinList[1]);
    const QImage ticked = MenuIcons::CheckImage().toImage();
    const QImage empty = MenuIcons::UnCheckImage().toImage();
    // Images of different formats do not compare equal, so the part cut out is first converted to
    // the format of the picture.
    EXPECT_EQ(
        image.copy(second.left() + 1, second.top() + 1, 16, 16).convertToFormat(ticked.format()),
        ticked)
        << "the active window";
    EXPECT_EQ(image.copy(first.left() + 1, first.top() + 1, 16, 16).convertToFormat(empty.format()),
              empty);

    // Icon 3 has no picture: it is filled with the gutter's grey and so cannot be seen in the
    // menu. The assertion stops at the first wrong pixel instead of reporting up to 256.
    const QImage blank = MenuIcons::Icon(3).toImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(blank.pixel(x, y) & 0xFFFFFF, Grey);
}

} // namespace
