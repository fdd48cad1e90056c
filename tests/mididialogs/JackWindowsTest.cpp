// What the user sees of a receive and a send over JACK, against the simulated unit: a
// received set opens where its patches are and says how many arrived, and a viewer
// opened while the bulk send dialog is kept above opens above it, so the send can be
// ended. Run on an X server (QT_QPA_PLATFORM=xcb, a window manager running) the
// stacking is the window manager's own; with RIGWRIGHT_SCREENSHOTS naming a folder the
// screen is saved there at each step.

#include "JackProgram.h"
#include "controls/SkinButton.h"
#include "librarian/DetailsPanel.h"
#include "librarian/SideButton.h"
#include "librarian/SystemDataViewers.h"
#include "patchdata/AddressMap.h"
#include "shell/StatusPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace rw {
namespace {

void ShootScreen(const char* name) {
    const QByteArray folder = qgetenv("RIGWRIGHT_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(folder)).filePath(name + QString(".png")));
}

// The top-level windows the window manager stacks, bottom to top; empty off X.
std::vector<xcb_window_t> Stacking() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* c = x11->connection();
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
    if (!atom) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    std::free(atom);
    std::vector<xcb_window_t> out;
    if (list) {
        const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
        out.assign(w, w + xcb_get_property_value_length(list) / 4);
    }
    std::free(list);
    return out;
}

xcb_window_t Id(QWidget* w) {
    return w->windowHandle() ? xcb_window_t(w->windowHandle()->winId()) : 0;
}

// The main window as the program's start leaves it: its first size, the status bar shown.
void AsStarted(MDI& mdi) {
    mdi.resize(820, 399);
    mdi.statusBar()->show();
}

// Whether window a is above window b: in the window manager's stacking on X, else in
// the only stacking the platform has, the windows kept above the others.
bool Above(QWidget* a, QWidget* b) {
    if (QGuiApplication::platformName() == "xcb") {
        bool above = false;
        RunUntil(
            [&] {
                const auto s = Stacking();
                const auto ia = std::find(s.begin(), s.end(), Id(a));
                const auto ib = std::find(s.begin(), s.end(), Id(b));
                above = ia != s.end() && ib != s.end() && ia > ib;
                return above;
            },
            5000);
        return above;
    }
    const auto kept = [](QWidget* w) {
        return w->windowHandle() && w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    return kept(a) || !kept(b);
}

TEST_F(JackTest, AReceivedSetOpensAtTheFirstPatchThatArrivedAndSaysHowMany) {
    AsStarted(*mdi);
    JackUnit unit(FormatGT3, "unit");
    std::vector<std::pair<int, int>> filled;
    for (int bank = 25; bank < 35; ++bank)
        for (int num = 0; num < 4; ++num) filled.emplace_back(bank, num);
    std::size_t dumpBytes = 0;
    unit.With([&](SimulatedUnit& u) {
        int seed = 1;
        for (const auto& [bank, num] : filled)
            u.StorePatch(UserPatchBase(FormatGT3, bank, num),
                         *test::SamplePatch(FormatGT3, bank, num, seed++));
        for (const auto& t : u.BulkDump()) dumpBytes += t.message.size();
        return 0;
    });
    Connect(unit);
    mdi->Menus().mnuBulkRx->trigger();
    BulkDumpForm* dialog = BulkDumpDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
    std::thread sender([&] { unit.SendDump(0, 0, 4); });
    const QString all = QString::number(dumpBytes);
    const bool counted = RunUntil([&] { return dialog->StatusText() == all; }, 60000);
    sender.join();
    ASSERT_TRUE(counted) << dialog->StatusText().toStdString() << " of " << dumpBytes;
    emit dialog->OkButton()->Click();
    ExpectAllPutAway();
    SyxForm* set = OnlySet();
    ASSERT_NE(set, nullptr);
    QCoreApplication::processEvents();
    ShootScreen("received-set");
    ASSERT_EQ(set->PatchNumber() / 256, 40);
    // Bank 26 (row 25) heads the grid, its first patch the one that arrived first.
    EXPECT_EQ(set->VScroll1()->value(), 25);
    EXPECT_EQ(set->Set().SlotIndex(25, 0), 1);
    // In the status bar, whole where it fits, and whole behind the panel where not.
    bool said = false;
    for (StatusPanel* p : mdi->findChildren<StatusPanel*>())
        said = said || (p->isVisible() && p->WholeText() == "40 patches arrived from the unit.");
    EXPECT_TRUE(said);
    CloseSets();
}

TEST_F(JackTest, AViewerOpenedBesideTheBulkSendOpensAboveItAndTheSendEnds) {
    AsStarted(*mdi);
    JackUnit unit(FormatGT6, "unit");
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {0, 1}};
    BulkSendForm* dialog = ReadyToSend(unit, cells);
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    const int before = Accepted(unit);
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 30000));
    ASSERT_TRUE(QueuedArrived(unit));
    EXPECT_EQ(Accepted(unit) - before, 2 * 23);

    // Globals opens over the send dialog, kept above as it is, and closes from there.
    bool above = false, seen = false;
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<GlobalsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        seen = true;
        above = Above(viewer, dialog);
        ShootScreen("viewer-over-bulk-send");
        QTest::mouseClick(viewer->CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(set->Details()->ButtonAt(DetailsPanel::Globals), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(above) << "the viewer opened under the send dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The send dialog answers again: Re-send sends the set once more, Done closes it.
    const int again = Accepted(unit);
    QTest::mouseClick(dialog->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Done"; }, 30000));
    ASSERT_TRUE(QueuedArrived(unit));
    EXPECT_EQ(Accepted(unit) - again, 2 * 23);
    unit.With([&](SimulatedUnit& u) {
        for (int k = 1; k <= 2; ++k) {
            const PatchPtr p = set->OnePatch(k);
            EXPECT_EQ(u.PatchAt(PatchBase(FormatGT6, p->Bank(), p->Num())), p->Patch()) << k;
        }
        return 0;
    });
    QPointer<BulkSendForm> alive(dialog);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "Done closes the dialog";
    CloseSets();
}

} // namespace
} // namespace rw
