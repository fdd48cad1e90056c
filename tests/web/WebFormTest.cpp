/*
 * Drives the web window through its own widgets against the local servers and checks what it
 * lists, downloads, refuses and keeps. A case usually loads a page with Go, clicks or emits a
 * widget's signal, lets the navigation end, and then reads the status line, the lists, BufferState
 * and the fixture's records. The one file buffer has other users too, so a download has to leave
 * it at BufferIdle, however it ends. Favourites cases work on the global WebFavourites, which a
 * window reads into its box when it opens.
 */
#include "web/WebForm.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "WebFormFixture.h"
#include "controls/CheckRadio.h"

using namespace rw;
using namespace rw::test;

namespace {

TEST_F(WebFormTest, ListsAPageAndOpensItsPatchFileAsASet) {
    Go(Http("/dir/page.htm"));
    EXPECT_EQ(Child<QLabel>("webTitle")->text(), "GT sets");
    EXPECT_EQ(Items(LinkList()), (QStringList{"Next page", "Elsewhere"}));
    // A link is listed from the page's text alone: "Missing" is in the list, and that the server
    // lacks it shows up on a click.
    EXPECT_EQ(Items(FileList()), (QStringList{"GT-6 set", "a b.zip", "Missing"}));
    EXPECT_EQ(form->StatusText(1), "Ready");

    ClickFile("GT-6 set");
    ASSERT_TRUE(Wait());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, "syx");
    // Named after its own address, not after the list entry.
    EXPECT_EQ(opened[0].name, "patch.syx");
    EXPECT_TRUE(opened[0].inMemory);
    EXPECT_EQ(opened[0].bytes, ServedSyx());
    // The recorder took a copy of the bytes; the shared buffer has to be empty and idle once the
    // set is handed over.
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(FileBuffer.empty());

    // The archive behind a site-rooted link goes to the archive window.
    ClickFile("a b.zip");
    ASSERT_TRUE(Wait());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].kind, "zip");
    EXPECT_EQ(opened[1].name, "a b.zip");
    EXPECT_EQ(opened[1].bytes, ServedZip());
}

TEST_F(WebFormTest, FailedDownloadsOpenNothingAndFreeTheBuffer) {
    Go(Http("/dir/page.htm"));
    ClickFile("Missing");
    ASSERT_TRUE(Wait());
    EXPECT_EQ(form->StatusText(1), "File not found");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferIdle);

    // Past the cap: refused with a message.
    TransferLimits small;
    small.fileBytes = 100;
    form->SetTransferLimits(small);
    ClickFile("GT-6 set");
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferIdle);
    // One box, from the refused size: the missing file before it gave a status text and no box.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("larger than 100 bytes")) << messages[0].toStdString();

    // An error page is never taken for the file.
    Go(Http("/error500.syx"));
    EXPECT_EQ(form->StatusText(1), "Server answered 500");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferIdle);
}

TEST_F(WebFormTest, TheStatusLineSaysWhyAPageOrFileDidNotCome) {
    struct Case {
        std::string address;
        QString status; // how the status line starts
    };
    // The cases share one window and one message list, so a box shown by an earlier case fails a
    // later check as well. The text after "Could not connect: " is not fixed here; hence
    // startsWith.
    for (const Case& c : std::vector<Case>{
             {Http("/loop.htm"), "Too many redirects"},
             {Http("/tofile.htm"), "Redirect to file: not followed"},
             {Http("/toftp.syx"), "Redirect to ftp: not followed"},
             {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x.syx", "Could not connect: "},
         }) {
        Go(c.address);
        EXPECT_TRUE(form->StatusText(1).startsWith(c.status))
            << c.address << ": " << form->StatusText(1).toStdString();
        EXPECT_TRUE(messages.isEmpty()) << "no box";
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(BufferState, BufferIdle);
    }
}

TEST_F(WebFormTest, AtItsSmallestTheWindowShowsItsTextsWholeAndClear) {
    form->parentWidget()->resize(1, 1);
    QCoreApplication::processEvents();

    // The status line's panel holds what fits, and the whole reason behind it.
    Go("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x.htm");
    const QString reason = form->StatusText(1);
    ASSERT_TRUE(reason.startsWith("Could not connect: ")) << reason.toStdString();
    QList<QLabel*> panels = Child<QWidget>("StatusLine")->findChildren<QLabel*>();
    // findChildren promises no order by place; sorted by x, the front one is the leftmost panel,
    // the one that shows StatusText(1).
    std::sort(panels.begin(), panels.end(),
              [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    QLabel* panel = panels.front();
    // The text drawn may be a shortened one, so its width is measured against the panel, while the
    // tooltip must hold the whole reason.
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width())
        << panel->text().toStdString();
    EXPECT_EQ(panel->toolTip(), reason);
    EXPECT_TRUE(messages.isEmpty());
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{reason}) << "a click shows it in a box";

    // "Favourites :" keeps clear of its box, and the frame of the history buttons draws
    // nothing under that box or under the buttons.
    QLabel* caption = nullptr;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == "Favourites :") caption = label;
    ASSERT_TRUE(caption);
    const auto* box = Child<QComboBox>("Favourites");
    // Measures the words as drawn, since the label itself may be wider or narrower than its text,
    // and asks for 2 pixels between them and the box.
    EXPECT_LE(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 2,
              box->x());
    const auto* frame = Child<QFrame>("Frame3");
    // The border is the frame's rectangle less its contents, both in the parent's coordinates. A
    // 100 by 40 frame at (10, 20) with a 1 pixel line has contents of 98 by 38 at (1, 1), moved to
    // (11, 21), which leaves a ring 1 pixel wide.
    const QRegion border =
        QRegion(frame->geometry()) - QRegion(frame->contentsRect().translated(frame->pos()));
    EXPECT_FALSE(border.intersects(box->geometry()));
    for (const char* button : {"NavBack", "NavForwards"}) {
        const QWidget* b = Child<QWidget>(button);
        // The buttons sit inside the frame, so their positions are mapped to the form, where
        // border is measured.
        EXPECT_FALSE(border.intersects(QRect(frame->mapTo(form, b->pos()), b->size()))) << button;
    }
}

TEST_F(WebFormTest, StopDuringASlowDownloadEndsAtReadyWithNothingOpened) {
    Type(Http("/slow.syx"));
    ASSERT_TRUE(form->Transferring());
    EXPECT_EQ(BufferState, BufferWebDownload);
    QSignalSpy done(form, &WebForm::NavigationDone);
    // Waits for the progress label, so that Stop meets a transfer that is under way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Child<QLabel>("ProgLabel")->isHidden(); }, 10000));
    // One transfer at a time: a second navigation is refused while it runs.
    Type(Http("/dir/page.htm"));
    EXPECT_EQ(form->CurrentURL(), Http("/slow.syx"));
    EXPECT_TRUE(Child<SkinButton>("Abort")->isVisible());
    emit Child<SkinButton>("Abort")->Click();
    // wait() counts signals that come after it is called, so this also needs the stopped
    // navigation to end from the event loop, not inside Click.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(form->StatusText(1), "Ready");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(Child<QLabel>("ProgLabel")->isHidden());
}

// A page that trickles in ends at its time limit; a page stopped leaves the window
// showing the page it showed, under that page's own address.
TEST_F(WebFormTest, ATricklingPageEndsAndStopKeepsThePageShown) {
    Go(Http("/dir/page.htm"));
    TransferLimits limits;
    limits.pageSeconds = 1;
    form->SetTransferLimits(limits);
    Go(Http("/trickle.htm"));
    EXPECT_TRUE(form->StatusText(1).startsWith("Too slow: ")) << form->StatusText(1).toStdString();

    Go(Http("/dir/page.htm"));
    // Back to the default limits, so that the second trickle is ended by Stop and not by the 1
    // second limit.
    form->SetTransferLimits({});
    QSignalSpy done(form, &WebForm::NavigationDone);
    Type(Http("/trickle.htm"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Child<QLabel>("ProgLabel")->isHidden(); }, 10000));
    emit Child<SkinButton>("Abort")->Click();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(Address()->text().toStdString(), Http("/dir/page.htm"));
    EXPECT_EQ(form->CurrentURL(), Http("/dir/page.htm"));
    EXPECT_EQ(Child<QLabel>("webTitle")->text(), "GT sets");
    EXPECT_EQ(Items(FileList()).size(), 3);
}

// The lists of a page of 20,000 links say they were cut and by how much; a link whose
// text is a 40 KB picture is listed, and a name's direction override is shown.
TEST_F(WebFormTest, APageOfManyLinksSaysItsListsWereCut) {
    Go(Http("/many.htm"));
    EXPECT_EQ(LinkList()->count(), int(MaxListEntries));
    EXPECT_EQ(FileList()->count(), int(MaxListEntries));
    // The two odd links come first in the list, well inside the cap. They also explain the uneven
    // counts: 10,002 file links less 5,000 shown leaves 5,002, and 10,000 page links leave 5,000.
    EXPECT_EQ(FileList()->item(0)->text(), "big.syx");
    // Left as it is, the override would turn the rest round and the name would read as "xys.exe".
    EXPECT_EQ(FileList()->item(1)->text(), "[U+202E]exe.syx");
    EXPECT_EQ(form->StatusText(1), "The lists show the first 5,000 links of each kind: 5,000 "
                                   "page links and 5,002 file links were left out");
}

TEST_F(WebFormTest, ClosingTheWindowDuringADownloadFreesTheBuffer) {
    Type(Http("/slow.syx"));
    ASSERT_TRUE(form->Transferring());
    EXPECT_EQ(BufferState, BufferWebDownload);
    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WebWindow(), nullptr);
    form = nullptr;
    EXPECT_EQ(BufferState, BufferIdle);
    // Lets events still queued arrive after the window is gone; none may open a document.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(WebFormTest, TypedFileAddressesAreDownloadedNotScanned) {
    Go(Http("/dir/page.htm"));
    // The ending counts in capitals too: .ZIP goes to the archive opener.
    Go(Http("/SETS.ZIP"));
    EXPECT_EQ(Address()->text().toStdString(), Http("/SETS.ZIP"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, "zip");
    EXPECT_EQ(opened[0].name, "SETS.ZIP");
    EXPECT_EQ(Items(FileList()).size(), 3); // the page's lists stay

    const LocalServer& ftp = WebServers::Get().Ftp();
    // The HTTP half has run by now; without an FTP server the test still counts as skipped.
    if (!ftp.Running()) GTEST_SKIP() << ftp.Problem().toStdString();
    Go(ftp.Url("/pub/ftp.syx"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].kind, "syx");
    EXPECT_EQ(opened[1].bytes, ServedSyx());
}

TEST_F(WebFormTest, AFileClickWhileTheBufferIsBusyDoesNothing) {
    Go(Http("/dir/page.htm"));
    BufferState = BufferMidiIn;
    ClickFile("GT-6 set");
    // No Wait here, as no navigation may start, and the state set for the buffer's other user must
    // stand.
    EXPECT_FALSE(form->Transferring());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferMidiIn);
}

TEST_F(WebFormTest, HistoryButtons) {
    EXPECT_FALSE(Enabled("NavBack"));
    EXPECT_FALSE(Enabled("NavForwards"));
    Go(Http("/dir/page.htm"));
    // The history begins with an empty entry, so the first page is at index 1, and Back stays off
    // there although an entry lies before it. Page two goes to index 2; Back returns to 1 and
    // Forwards to 2.
    EXPECT_FALSE(Enabled("NavBack"));
    EXPECT_FALSE(Enabled("NavForwards"));
    ClickLink("Next page");
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(Enabled("NavBack"));
    EXPECT_FALSE(Enabled("NavForwards"));
    emit Child<SkinButton>("NavBack")->Click();
    ASSERT_TRUE(Wait());
    EXPECT_EQ(form->CurrentURL(), Http("/dir/page.htm"));
    EXPECT_FALSE(Enabled("NavBack"));
    EXPECT_TRUE(Enabled("NavForwards"));
    emit Child<SkinButton>("NavForwards")->Click();
    ASSERT_TRUE(Wait());
    EXPECT_EQ(form->CurrentURL(), Http("/dir/page2.htm"));
    // A failed fetch leaves the history as it was.
    Go(Http("/dir/nothing.htm"));
    EXPECT_EQ(form->StatusText(1), "File not found");
    EXPECT_EQ(form->History().Entries(),
              (std::vector<std::string>{"", Http("/dir/page.htm"), Http("/dir/page2.htm")}));
}

TEST_F(WebFormTest, AddressCompletion) {
    // Completed without connecting anywhere: nothing listens on the port.
    const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
    struct Case {
        std::string typed, shown;
    };
    // An address without a scheme, or with a leading "//", gets http; a given https is kept. All
    // three end in a failed connection, and the history keeps its one empty entry.
    for (const Case& c : {Case{"https://" + closed + "/x.htm", "https://" + closed + "/x.htm"},
                          Case{closed + "/y.htm", "http://" + closed + "/y.htm"},
                          Case{"//" + closed + "/z.htm", "http://" + closed + "/z.htm"}}) {
        Go(c.typed);
        EXPECT_EQ(Address()->text().toStdString(), c.shown);
        EXPECT_TRUE(form->StatusText(1).startsWith("Could not connect: "))
            << form->StatusText(1).toStdString();
    }
    EXPECT_TRUE(form->History().Entries().size() == 1);
}

TEST_F(WebFormTest, Favourites) {
    EXPECT_FALSE(Enabled("AddButton"));
    Address()->setText("typed but not fetched");
    EXPECT_TRUE(Enabled("AddButton"));
    auto* favText = Child<QLineEdit>("FavText");
    auto* box = Child<QComboBox>("Favourites");
    const auto ok = [this] { emit Child<SkinButton>("FavOK")->Click(); };

    // Nothing was shown yet: nothing to keep.
    emit Child<SkinButton>("AddButton")->Click();
    favText->setText("Too early");
    ok();
    EXPECT_TRUE(WebFavourites.empty());

    Go(Http("/dir/page.htm"));
    emit Child<SkinButton>("AddButton")->Click();
    EXPECT_TRUE(Child<QWidget>("FavFrame")->isVisible());
    // A new favourite starts with the three filters set, 7 together. Taking FilterOther, 2, away
    // gives the 5 expected below.
    for (const char* name : {"FilterImage", "FilterOther", "FilterStrong"})
        EXPECT_TRUE(Child<CheckRadio>(name)->Value()) << name;
    Child<CheckRadio>("FilterOther")->SetValue(false);
    favText->setText("");
    ok(); // an empty name is refused
    EXPECT_TRUE(Child<QWidget>("FavFrame")->isVisible());
    favText->setText("GT sets");
    ok();
    EXPECT_FALSE(Child<QWidget>("FavFrame")->isVisible());
    ASSERT_EQ(WebFavourites.size(), 1u);
    EXPECT_EQ(WebFavourites[0], (cWebFav{"GT sets", Http("/dir/page.htm"), 5}));
    EXPECT_EQ(box->currentText(), "GT sets");
    // The box now shows the new name, but navigation follows its activated signal, which Qt sends
    // for a user's choice and not when code sets the entry.
    EXPECT_FALSE(form->Transferring()); // adding does not navigate
    EXPECT_TRUE(WebLinksChanged);

    emit Child<SkinButton>("RemoveButton")->Click();
    EXPECT_TRUE(WebFavourites.empty());
    EXPECT_EQ(box->count(), 0);
}

TEST_F(WebFormTest, AFavouriteIsThePageInTheAddressBoxUnderTheNameTyped) {
    auto* favText = Child<QLineEdit>("FavText");
    const auto add = [&](const char* typed) {
        emit Child<SkinButton>("AddButton")->Click();
        // Typed key by key into whatever Add left in the field: were the old name still there, the
        // second would be stored as more than "Page two".
        QTest::keyClicks(favText, typed);
        emit Child<SkinButton>("FavOK")->Click();
    };
    Go(Http("/dir/page.htm"));
    add("Local GTPage");
    ClickFile("GT-6 set"); // a file, not a page: the box keeps the page
    ASSERT_TRUE(Wait());
    ASSERT_EQ(opened.size(), 1u);
    add("Page two");
    ASSERT_EQ(WebFavourites.size(), 2u);
    EXPECT_EQ(WebFavourites[1], (cWebFav{"Page two", Http("/dir/page.htm"), 7}));
    EXPECT_EQ(Child<QComboBox>("Favourites")->currentText(), "Page two");
}

// Add says at once what the file can't keep: a name outside its code page (the name
// is not stored as another), and a file that can't be written at the end.
TEST_F(WebFormTest, AddSaysWhatTheFavouritesFileCantKeep) {
    QTemporaryDir dir;
    const std::string savedPath = WebLinksPath;
    WebLinksPath = dir.filePath("weblinks.dat").toStdString();
    // A directory in the file's place makes writing fail even for an account that file permissions
    // would not stop.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("weblinks.dat")));
    Go(Http("/dir/page.htm"));
    auto* favText = Child<QLineEdit>("FavText");
    emit Child<SkinButton>("AddButton")->Click();
    favText->setText(
        QString::fromUtf8("\xD0\x93\xD0\xB8\xD1\x82\xD0\xB0\xD1\x80\xD0\xB0 \xE6\x97\xA5"));
    emit Child<SkinButton>("FavOK")->Click();
    EXPECT_TRUE(WebFavourites.empty()) << "no other name is stored";
    EXPECT_TRUE(Child<QWidget>("FavFrame")->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The name can't be stored as typed"))
        << messages[0].toStdString();
    // The message names the characters that can't be stored, a repeated one once: the name's sixth
    // character, which repeats its fourth, and the blank, which can be stored, are not in the
    // list.
    EXPECT_TRUE(messages[0].contains(
        QString::fromUtf8("\xD0\x93\xD0\xB8\xD1\x82\xD0\xB0\xD1\x80\xE6\x97\xA5")));

    favText->setText("GT sets");
    emit Child<SkinButton>("FavOK")->Click();
    // The favourite is in the list although the file can't be written; the box warns of it.
    ASSERT_EQ(WebFavourites.size(), 1u);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains("can't be written (Is a directory)"))
        << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains(QString::fromStdString(WebLinksPath)));
    WebLinksPath = savedPath;
}

// A favourite past the caps would make the whole file read back as damage at the next
// start: Add refuses it and says why.
TEST_F(WebFormTest, AddRefusesAFavouriteTheFileCouldNotReadBack) {
    WebFavourites.assign(MaxWebFavourites, cWebFav{"Kept", Http("/dir/page.htm"), 0});
    Go(Http("/dir/page.htm"));
    emit Child<SkinButton>("AddButton")->Click();
    Child<QLineEdit>("FavText")->setText("One too many");
    emit Child<SkinButton>("FavOK")->Click();
    EXPECT_EQ(WebFavourites.size(), MaxWebFavourites);
    EXPECT_FALSE(WebLinksChanged);
    EXPECT_TRUE(form->StatusText(1).startsWith("The favourites list is full"))
        << form->StatusText(1).toStdString();
}

TEST_F(WebFormTest, AFavouritesFileWithZerosShowsItsGoodEntriesOnly) {
    std::vector<uint8_t> file = EncodeWebLinks(
        {{"Home", Http("/dir/page.htm"), 0}, {"Next", Http("/dir/page2.htm"), FilterOther}});
    file.resize(file.size() + 4096, 0);
    QTemporaryDir dir;
    const std::string path = dir.filePath("weblinks.dat").toStdString();
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    out.close();
    // False reports the damage, but the two entries before the zeros are kept in WebFavourites,
    // from which the new window below fills its box.
    EXPECT_FALSE(LoadWebLinks(path)) << "zeros are damage";

    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = OpenWebWindow(area);
    auto* box = Child<QComboBox>("Favourites");
    ASSERT_EQ(box->count(), 2);
    // Emitted by hand, since setting the index from code would not send activated.
    emit box->activated(0);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(Child<QLabel>("webTitle")->text(), "GT sets");
}

TEST_F(WebFormTest, ChoosingAFavouriteGoesThereWithItsFilters) {
    WebFavourites = {{"Home", Http("/dir/page.htm"), FilterOther}};
    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = OpenWebWindow(area); // a new window fills its box from the list
    auto* box = Child<QComboBox>("Favourites");
    ASSERT_EQ(box->count(), 1);
    emit box->activated(0);
    ASSERT_TRUE(Wait());
    // The other-sites filter of the favourite drops "Elsewhere" only.
    EXPECT_EQ(Items(LinkList()), (QStringList{"Next page"}));
}

} // namespace
