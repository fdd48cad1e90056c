/*
 * Drives InternetSession::Fetch against the local HTTP and FTP servers and checks the outcome,
 * status, reason, bytes, steps and progress it reports. The fixture gives each test its own
 * session, limits, Recorder and abort flag; its Fetch passes them in, and the test then reads the
 * result and the Recorder together. Several fetches in one test share the session, so recorded
 * steps add up and an earlier reply can affect a later one. Where a test must know how far the
 * server got, it passes the path of a mark file and looks for that file.
 */
#include "web/InternetSession.h"

#include <chrono>
#include <functional>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "WebFixture.h"
#include "webcore/TransferText.h"

using namespace rw;
using namespace rw::test;
using Outcome = TransferResult::Outcome;

namespace {

// Keeps all steps but only the latest progress figures. total starts at -1, which no test expects,
// so a value of 0 shows that Progress was really called.
class Recorder : public TransferObserver {
  public:
    void Step(int step) override { steps.push_back(step); }
    void Progress(uint64_t r, int64_t t) override {
        received = r;
        total = t;
        ++progressCalls;
        // Runs after the figures are stored, so the callback sees those of the current call. It
        // runs inside Fetch, which lets a test act in the middle of a transfer.
        if (onProgress) onProgress();
    }
    std::function<void()> onProgress;
    std::vector<int> steps;
    uint64_t received = 0;
    int64_t total = -1;
    int progressCalls = 0;
};

class InternetSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here returns from SetUp and keeps the test body from running, so a machine
        // without the server reports skips, not failures.
        if (!WebServers::Get().Http().Running())
            GTEST_SKIP() << WebServers::Get().Http().Problem().toStdString();
        // Low enough for the big replies to pass it quickly, while the 560 bytes of ServedSyx stay
        // far below.
        limits.fileBytes = 200000;
        limits.pageBytes = 200000;
    }
    TransferResult Fetch(const std::string& address, TransferKind kind) {
        return session.Fetch(address, kind, limits, recorder, abort);
    }
    std::string Http(const std::string& path) { return WebServers::Get().Http().Url(path); }

    InternetSession session;
    TransferLimits limits;
    Recorder recorder;
    std::atomic<bool> abort{false};
};

// Page and file requests treat the same kind of reply differently: a 500 is Done for a page but
// ServerError for a file. The status is that of the last reply: /moved.htm is followed to its 200,
// while /tofile.htm stays at the 302 that was not followed.
TEST_F(InternetSessionTest, RepliesAndTheirOutcomes) {
    struct Case {
        std::string path;
        TransferKind kind;
        Outcome outcome;
        long status;
    };
    const TransferKind Page = TransferKind::Page, File = TransferKind::File;
    for (const Case& c : std::vector<Case>{
             {"/dir/page.htm", Page, Outcome::Done, 200},
             {"/dir/patch.syx", File, Outcome::Done, 200},
             {"/empty.htm", Page, Outcome::Done, 200},
             {"/dir/missing.syx", File, Outcome::NotFound, 404},
             {"/dir/missing.htm", Page, Outcome::NotFound, 404},
             // An error page is a page, but never a file.
             {"/error500.htm", Page, Outcome::Done, 500},
             {"/error500.syx", File, Outcome::ServerError, 500},
             {"/forbidden.zip", File, Outcome::ServerError, 403},
             {"/big-announced.syx", File, Outcome::TooLarge, 200},
             {"/big-unannounced.syx", File, Outcome::TooLarge, 200},
             {"/moved.htm", Page, Outcome::Done, 200},
             {"/tofile.htm", Page, Outcome::NoRequest, 302},
         }) {
        const TransferResult r = Fetch(Http(c.path), c.kind);
        EXPECT_EQ(r.outcome, c.outcome) << c.path << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        // Holds for the outcomes in this table; a Cut page, tested further down, does keep its
        // bytes.
        if (c.outcome != Outcome::Done) {
            EXPECT_TRUE(r.bytes.empty()) << c.path;
        }
    }
}

// The reasons are compared by their start, because what follows, such as the system's own words
// after "Could not connect: ", can vary.
TEST_F(InternetSessionTest, EveryFailureSaysWhy) {
    struct Case {
        std::string address;
        TransferKind kind;
        std::string reason; // how the reason starts
    };
    const TransferKind Page = TransferKind::Page, File = TransferKind::File;
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
    for (const Case& c : std::vector<Case>{
             {Http("/dir/page.htm"), Page, ""},
             {Http("/loop.htm"), Page, "Too many redirects: Maximum (10) redirects followed"},
             {Http("/tofile.htm"), Page, "Redirect to file: not followed"},
             {Http("/toftp.syx"), File, "Redirect to ftp: not followed"},
             {closed + "/x.htm", Page, "Could not connect: "},
             {"file:///etc/passwd", Page, "Address not followed"},
             {Http("/dir/missing.syx"), File, "File not found"},
             {Http("/error500.syx"), File, "Server answered 500"},
             {Http("/big-announced.syx"), File, "The file is too large"},
             {Http("/empty.htm"), Page, "The page is empty"},
         }) {
        const TransferResult r = Fetch(c.address, c.kind);
        // Every string starts with "", so a prefix comparison would accept any reason here;
        // success needs an exactly empty one.
        if (c.reason.empty())
            EXPECT_EQ(r.reason, "") << c.address;
        else
            EXPECT_EQ(r.reason.substr(0, c.reason.size()), c.reason)
                << c.address << ": " << r.reason;
    }
}

TEST_F(InternetSessionTest, AFileArrivesWhole) {
    const TransferResult r = Fetch(Http("/dir/patch.syx"), TransferKind::File);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error;
    EXPECT_EQ(r.bytes, ServedSyx());
    // The last progress report must cover the whole file: 40 messages of 14 bytes, 560 received of
    // 560.
    EXPECT_EQ(recorder.received, ServedSyx().size());
    EXPECT_EQ(recorder.total, int64_t(ServedSyx().size()));
}

TEST_F(InternetSessionTest, ReportsTheConnectionStepsInOrder) {
    Fetch(Http("/dir/page.htm"), TransferKind::Page);
    const std::vector<int> expected{StepResolving, StepResolved,      StepConnecting, StepConnected,
                                    StepSending,   StepReplyReceived, StepComplete};
    // Closing and closed steps are left out, as they may fall anywhere or not at all. The others
    // must match exactly, so a repeated or extra step fails too.
    std::vector<int> seen = recorder.steps;
    seen.erase(std::remove_if(seen.begin(), seen.end(),
                              [](int s) { return s == StepClosing || s == StepClosed; }),
               seen.end());
    EXPECT_EQ(seen, expected);

    // The Recorder only appends, so without this the steps of the first fetch would still be in
    // the list.
    recorder.steps.clear();
    Fetch(Http("/moved.htm"), TransferKind::Page);
    EXPECT_NE(std::find(recorder.steps.begin(), recorder.steps.end(), StepRedirect),
              recorder.steps.end());
}

TEST_F(InternetSessionTest, WithoutAnAnnouncedLengthTheTotalIsUnknown) {
    const TransferResult r = Fetch(Http("/nolength.htm"), TransferKind::Page);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error;
    // 0 stands for an unknown total, while received still counts every byte that came.
    EXPECT_EQ(recorder.total, 0);
    EXPECT_EQ(recorder.received, r.bytes.size());
}

TEST_F(InternetSessionTest, SendsTheUserAgent) {
    const TransferResult r = Fetch(Http("/echo-agent.htm"), TransferKind::Page);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "<html>Quillmoor Rigwright</html>");
}

// Two ways to get no reply: a port that refuses the connection, and a scheme that is not followed
// at all. The first must also carry an error text.
TEST_F(InternetSessionTest, NoServerGivesNoRequest) {
    const TransferResult r =
        Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x.htm", TransferKind::Page);
    EXPECT_EQ(r.outcome, Outcome::NoRequest);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Fetch("file:///etc/passwd", TransferKind::Page).outcome, Outcome::NoRequest);
}

// Stop pressed as soon as the first bytes show: the transfer ends while the server holds
// back the rest, which it sends only where the transfer still holds the connection 20 s
// on.
TEST_F(InternetSessionTest, AbortEndsASlowTransferAtOnce) {
    QTemporaryDir marks;
    const QString sending = marks.filePath("sending");
    recorder.onProgress = [this] {
        // A report with nothing received yet must not stop the transfer, or the check below that
        // some bytes came would fail.
        if (recorder.received > 0) abort = true;
    };
    const TransferResult r =
        Fetch(Http("/held.syx?mark=" + sending.toStdString()), TransferKind::File);
    // Checked right after Fetch returns: the mark file appears only when the server sends the
    // rest, so its absence shows that the abort, not the server, ended the transfer.
    EXPECT_FALSE(QFile::exists(sending)) << "ended only once the server sent more";
    EXPECT_EQ(r.outcome, Outcome::Aborted);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_GT(recorder.received, 0u);
    EXPECT_LE(recorder.received, 100u) << "no byte of the rest";
}

// A reply that runs past the length it announced is refused with that reason, and the
// connection it came on is not used again: the next page arrives whole. The rest of a
// reply that comes only after it ended is found before the next transfer would take it
// for its own reply.
TEST_F(InternetSessionTest, AReplyLongerThanAnnouncedIsRefusedAndItsConnectionDropped) {
    const TransferResult bad = Fetch(Http("/excess.htm"), TransferKind::Page);
    EXPECT_EQ(bad.outcome, Outcome::BadReply);
    EXPECT_EQ(bad.reason,
              "The server sent more than the 19 bytes it announced: the reply was not taken");
    EXPECT_TRUE(bad.bytes.empty());
    const auto expectPageWhole = [this] {
        // Twice, so that the state the first fetch leaves behind in the session is tested as well.
        for (int i = 0; i < 2; ++i) {
            const TransferResult next = Fetch(Http("/dir/page.htm"), TransferKind::Page);
            EXPECT_EQ(next.outcome, Outcome::Done) << next.reason;
            EXPECT_EQ(std::string(next.bytes.begin(), next.bytes.end()), ServedPage);
        }
    };
    expectPageWhole();

    QTemporaryDir marks;
    const QString sent = marks.filePath("sent");
    const TransferResult later =
        Fetch(Http("/excess-later.htm?mark=" + sent.toStdString()), TransferKind::Page);
    EXPECT_EQ(later.outcome, Outcome::Done) << "its rest had not come when it ended";
    // The next fetch must not start before the late bytes are sent, or it could pass without ever
    // meeting them. Hence ASSERT: without the mark the rest of the test proves nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(sent); }, 5000));
    expectPageWhole();
}

// A page that trickles in ends at the page's time limit, with what came of it.
TEST_F(InternetSessionTest, APageThatTricklesEndsAtItsTimeLimit) {
    // The 10 seconds allowed below are well above this limit, so a slow machine passes, yet a
    // transfer that ignores the limit for long does not.
    limits.pageSeconds = 2;
    const auto start = std::chrono::steady_clock::now();
    const TransferResult r = Fetch(Http("/trickle.htm"), TransferKind::Page);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(r.outcome, Outcome::Cut);
    EXPECT_TRUE(r.reason.starts_with("Too slow: ")) << r.reason;
    EXPECT_FALSE(r.bytes.empty()) << "what came is kept for the scan";
}

TEST_F(InternetSessionTest, FtpDownloads) {
    const LocalServer& ftp = WebServers::Get().Ftp();
    // SetUp checks only the HTTP server, so the FTP server needs its own check.
    if (!ftp.Running()) GTEST_SKIP() << ftp.Problem().toStdString();
    const TransferResult r = Fetch(ftp.Url("/pub/ftp.syx"), TransferKind::File);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error;
    EXPECT_EQ(r.bytes, ServedSyx());
    // A missing file over FTP must give the same outcome as a 404 over HTTP.
    EXPECT_EQ(Fetch(ftp.Url("/pub/none.syx"), TransferKind::File).outcome, Outcome::NotFound);
}

} // namespace
