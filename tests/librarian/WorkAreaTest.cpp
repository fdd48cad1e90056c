// Set windows in the main window's work area: Tile leaves every cell, the details panel
// and the bin in reach, covers no window with another and shows every caption whole; a
// window smaller than its content scrolls to every cell; a new window opens wholly inside.

#include <QStatusBar>
#include <QStyleOptionTitleBar>

#include "platform/SingleInstance.h"
#include "shell/LinkExecute.h"

#include "WindowFixture.h"

namespace rw {
namespace {

class WorkAreaTest : public SyxFormTest {
  protected:
    QList<QMdiSubWindow*> Frames() const { return mdi->Area()->subWindowList(); }
    QRect WorkArea() const { return QRect(QPoint(0, 0), mdi->Area()->viewport()->size()); }
    // The sets of the three models in turn, as a second start hands them over.
    void OpenSets(int count) {
        QStringList names;
        for (int k = 0; k < count; ++k) {
            const int model = k % 3 == 0 ? 6 : k % 3 == 1 ? 3 : 5;
            names << Write(QString("set%1-gt%2.syx").arg(k + 1).arg(model),
                           SetOf(model, {{0, 0}, {1, 1}}));
        }
        ASSERT_TRUE(mdi->LinkExecute(HandOverString(names)));
        QApplication::processEvents();
    }
};

// The scroll bars along a set window's edges that scroll its content.
QScrollBar* PageBar(SyxForm* form, Qt::Orientation orientation) {
    for (QScrollBar* bar : form->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation && bar != form->VScroll1()) return bar;
    return nullptr;
}

// The part of the window its page bars leave to the content.
QRect Room(SyxForm* form) {
    QRect room = form->rect();
    if (QScrollBar* across = PageBar(form, Qt::Horizontal); across && across->isVisible())
        room.setBottom(across->y() - 1);
    if (QScrollBar* down = PageBar(form, Qt::Vertical); down && down->isVisible())
        room.setRight(down->x() - 1);
    return room;
}

QRect InForm(SyxForm* form, const QWidget* child) {
    return QRect(child->mapTo(form, QPoint(0, 0)), child->size());
}

// Scrolls the page bars just far enough for the far edges of that part of the content:
// whether it lies wholly in the room they leave then.
bool ScrollInto(SyxForm* form, const std::function<QRect()>& part) {
    QScrollBar* across = PageBar(form, Qt::Horizontal);
    QScrollBar* down = PageBar(form, Qt::Vertical);
    if (across) across->setValue(0);
    if (down) down->setValue(0);
    const QRect at = part(), room = Room(form);
    if (across) across->setValue(std::max(0, at.right() - room.right()));
    if (down) down->setValue(std::max(0, at.bottom() - room.bottom()));
    return Room(form).contains(part());
}

// Whether the page bars can bring that part into sight; they are left at their starts.
bool Reachable(SyxForm* form, const std::function<QRect()>& part) {
    const bool reached = ScrollInto(form, part);
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        if (QScrollBar* bar = PageBar(form, o)) bar->setValue(0);
    return reached;
}

// Every cell (the first and last screen row, the first and last column, at both ends of
// the grid's own scroll bar), the details' buttons and the bin each come into sight.
void ExpectEverythingInReach(SyxForm* form, const std::string& where) {
    const int lastCol = form->Set().Layout().lastCol;
    QScrollBar* rows = form->VScroll1();
    for (const int first : {0, rows->maximum()}) {
        rows->setValue(first);
        const int lastRow = form->LastVisibleRow();
        const int atEnd = first == rows->maximum() ? 0 : lastCol; // the temporary row's one cell
        for (const auto& [row, col] :
             {std::pair{0, 0}, {0, lastCol}, {lastRow, 0}, {lastRow, atEnd}})
            EXPECT_TRUE(
                Reachable(form, [&] { return QRect(form->CellCentre(row, col), QSize(1, 1)); }))
                << where << ": screen row " << row << ", column " << col << " from row " << first;
    }
    rows->setValue(0);
    const auto in = [form](const QWidget* w) { return [=] { return InForm(form, w); }; };
    EXPECT_TRUE(Reachable(form, in(form->Details()->Bin()))) << where << ": the bin";
    for (int k = 0; k < 4; ++k)
        if (const QWidget* button = form->Details()->ButtonAt(k); button->isVisibleTo(form)) {
            EXPECT_TRUE(Reachable(form, in(button))) << where << ": button " << k;
        }
}

// Whether the frame draws its caption whole, worked out as the frame itself does.
bool CaptionWhole(const QMdiSubWindow& frame) {
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = int(frame.windowState());
    option.subControls = QStyle::SC_All;
    const int border =
        frame.style()->styleHint(QStyle::SH_TitleBar_NoBorder, &option, &frame) ? 0 : 4;
    option.rect =
        QRect(border, border, frame.width() - 2 * border,
              frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame) - border);
    const int width =
        frame.style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &frame)
            .width();
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"), &frame);
    return caption.elidedText(frame.windowTitle(), Qt::ElideRight, width) == frame.windowTitle();
}

TEST_F(WorkAreaTest, TileLeavesEveryCellDetailsAndBinInReachAndNamesEverySet) {
    // The main window filling each screen, and at its first size.
    for (const QSize screen : {QSize(1280, 770), QSize(1920, 1050), QSize(820, 399)})
        for (const int count : {1, 3, 8}) {
            mdi->resize(screen);
            OpenSets(count);
            // Tile after Cascade too: what Cascade did counts for nothing.
            mdi->Menus().mnuWindowCascade->trigger();
            mdi->Menus().mnuWindowTile->trigger();
            QApplication::processEvents();
            const QList<QMdiSubWindow*> frames = Frames();
            ASSERT_EQ(frames.size(), count);
            for (qsizetype i = 0; i < count; ++i) {
                const std::string where =
                    std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + ", " +
                    std::to_string(count) + " sets, " + frames[i]->windowTitle().toStdString();
                for (qsizetype j = i + 1; j < count; ++j)
                    EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()))
                        << where << " and " << frames[j]->windowTitle().toStdString();
                if (screen.height() > 400) {
                    EXPECT_TRUE(WorkArea().contains(frames[i]->geometry())) << where;
                }
                EXPECT_TRUE(CaptionWhole(*frames[i])) << where << ": " << frames[i]->width();
                ExpectEverythingInReach(qobject_cast<SyxForm*>(frames[i]->widget()), where);
            }
            mdi->Area()->closeAllSubWindows();
            QApplication::processEvents();
        }
}

// A click on a cell brought into sight by the page bars selects the patch shown there.
TEST_F(WorkAreaTest, AWindowSmallerThanItsContentScrollsToEveryCell) {
    SyxForm* form = Open("a.syx", SetOf(5, {{0, 0}, {19, 4}}));
    QWidget* frame = form->parentWidget();
    frame->resize(300, 200);
    QApplication::processEvents();
    ASSERT_LT(form->width(), form->sizeHint().width()) << "smaller than its content";
    ExpectEverythingInReach(form, "300x200");
    // The grid at its end, the content scrolled to its right: the last bank lies just
    // above the temporary row.
    form->VScroll1()->setValue(form->VScroll1()->maximum());
    const int lastBank = form->LastVisibleRow() - 1;
    ASSERT_TRUE(
        ScrollInto(form, [&] { return QRect(form->CellCentre(lastBank, 4), QSize(1, 1)); }));
    Click(form, lastBank, 4);
    EXPECT_EQ(form->Set().SelRow(), 19);
    EXPECT_EQ(form->Set().SelCol(), 4);
    EXPECT_FALSE(Sent().empty()) << "the patch there plays";
}

TEST_F(WorkAreaTest, ANewWindowAlsoFromASecondStartOpensWhollyInsideTheWorkArea) {
    for (const QSize size : {QSize(820, 399), QSize(1280, 770)}) {
        mdi->resize(size);
        OpenSets(8);
        for (QMdiSubWindow* frame : Frames())
            EXPECT_TRUE(WorkArea().contains(frame->geometry()))
                << size.width() << "x" << size.height() << ": "
                << frame->windowTitle().toStdString() << " at " << frame->x() << "," << frame->y()
                << " " << frame->width() << "x" << frame->height();
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// In start-up's order: the set opened before the main window has its place and size, the
// MIDI sign's message, then the status bar and the window shown.
TEST_F(WorkAreaTest, ASetOpenedAsTheProgramStartsOpensWholeWhereTheWorkAreaHoldsIt) {
    const QString path = Write("start.syx", SetOf(3, {{0, 0}, {1, 1}}));
    mdi->Area()->closeAllSubWindows();
    mdi = std::make_unique<MDI>(*store);
    InstallSyxForms(mdi->Area(), transport.get());
    mdi->Load({path}, nullptr);
    mdi->resize(820, 399); // the main window's first size
    mdi->NoMidiPorts();    // as start-up finds it on a computer without MIDI
    mdi->statusBar()->show();
    mdi->show();
    QApplication::processEvents();
    const QList<QMdiSubWindow*> frames = Frames();
    ASSERT_EQ(frames.size(), 1);
    auto* form = qobject_cast<SyxForm*>(frames[0]->widget());
    ASSERT_NE(form, nullptr);
    ASSERT_LE(form->sizeHint().grownBy(frames[0]->contentsMargins()).height(), WorkArea().height())
        << "the work area holds the window whole";
    EXPECT_EQ(form->size(), form->sizeHint()) << "not made smaller than its content";
    EXPECT_TRUE(WorkArea().contains(frames[0]->geometry()));
}

} // namespace
} // namespace rw
