/*
 * Runs one blocking transfer at a time on a libcurl handle that is kept between transfers, so that
 * its connection can be used again. Fetch hands a Running to the callbacks, which fill it with
 * status, bytes and the cause of a refusal while easy_perform runs. OutcomeOf then turns the
 * library's code and those flags into an outcome, and ReasonOf puts that into words. Interrupt
 * comes from another thread and reaches the transfer's sockets through the hooks, under their
 * mutex. A connection holding bytes no request asked for is dropped, so that the next reply
 * doesn't begin with them.
 */
#include "web/InternetSession.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>

#include <sys/socket.h>
#include <unistd.h>

#include "web/CurlLibrary.h"
#include "webcore/TransferText.h"
#include "webcore/WebAddress.h"

namespace rw {

namespace {

using Clock = std::chrono::steady_clock;
// Progress is shown about ten times a second, and once more at the end.
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr long MaxRedirects = 10;

// The status of an "HTTP/1.1 302 Found" line, 0 for any other line.
long StatusOfLine(std::string_view line) {
    if (line.substr(0, 5) != "HTTP/") return 0;
    const std::size_t blank = line.find(' ');
    // blank + 4 is one past the third digit: in "HTTP/1.1 302 Found" the blank is at 8 and the
    // digits at 9 to 11, so 12 characters are needed.
    if (blank == std::string_view::npos || blank + 4 > line.size()) return 0;
    long status = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

bool IsLocationLine(std::string_view line) {
    constexpr std::string_view name = "location:";
    if (line.size() < name.size()) return false;
    // name is already in lower case, so lowering the line's side is enough; the cast keeps bytes
    // above 127 from reaching tolower as negative numbers.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

} // namespace

// What the callbacks learn of one transfer. It lives on Fetch's stack, and the hooks point at it
// only between the two SetRunning calls there.
struct InternetSession::Running {
    Running(CURL* c, TransferKind k, std::size_t limit, TransferObserver& o,
            const std::atomic<bool>& a)
        : curl(c), kind(k), cap(limit), observer(o), abort(a) {}

    CURL* curl;
    TransferKind kind;
    std::size_t cap;
    TransferObserver& observer;
    const std::atomic<bool>& abort;
    std::vector<uint8_t> bytes;
    long lastStatus = 0;
    std::string location; // the last redirect's target, as the server wrote it
    bool replied = false;
    bool excess = false; // the reply ran past the length it announced
    // A callback refuses by returning 0, which the library reports as a mere write error; this
    // flag and refusedStatus keep the true cause for OutcomeOf.
    bool tooLarge = false;
    bool refusedStatus = false;
    Clock::time_point lastProgress{};

    int64_t Announced() const {
        curl_off_t length = -1;
        Curl()->easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length > 0 ? int64_t(length) : 0;
    }

    void ShowProgress(bool always) {
        const Clock::time_point now = Clock::now();
        if (!always && now - lastProgress < ProgressInterval) return;
        lastProgress = now;
        observer.Progress(bytes.size(), Announced());
    }

    // At the end of a reply's headers: a file that failed, or a reply announced past
    // the cap, is not read.
    bool AcceptReply() {
        if (lastStatus >= 300 && lastStatus < 400) return true; // a redirect follows
        // A 404 ends a page and a file alike, but a page answered with, say, 500 is still read,
        // and ends as Done if it comes whole.
        if (lastStatus == 404 || (kind == TransferKind::File && lastStatus >= 400)) {
            refusedStatus = true;
            return false;
        }
        const int64_t announced = Announced();
        if (announced > 0 && uint64_t(announced) > cap) {
            tooLarge = true;
            return false;
        }
        if (announced > 0) bytes.reserve(std::size_t(announced));
        return true;
    }
};

namespace {

using Running = InternetSession::Running;

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Running*>(user);
    const std::string_view line(data, size * count);
    if (!r->replied) {
        r->replied = true;
        r->observer.Step(StepReplyReceived);
    }
    if (IsLocationLine(line)) {
        r->location = std::string(line.substr(9));
        r->location.erase(0, r->location.find_first_not_of(" \t"));
        r->location.erase(r->location.find_last_not_of(" \t\r\n") + 1);
    }
    if (const long status = StatusOfLine(line)) {
        // lastStatus still belongs to the reply before, so the step is told when the reply after a
        // redirect begins, not at the redirect itself.
        if (r->lastStatus >= 300 && r->lastStatus < 400) r->observer.Step(StepRedirect);
        r->lastStatus = status;
    } else if (r->lastStatus != 0 && (line == "\r\n" || line == "\n")) {
        if (!r->AcceptReply()) return 0;
    }
    return size * count;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Running*>(user);
    const size_t n = size * count;
    if (r->abort.load()) return 0;
    // The min keeps the room left from wrapping below zero: with a cap of 100 and 90 held, 10 more
    // bytes pass and 11 are refused. This catches a reply that announced no length, which
    // AcceptReply lets through.
    if (n > r->cap - std::min(r->cap, r->bytes.size())) {
        r->tooLarge = true;
        return 0;
    }
    r->bytes.insert(r->bytes.end(), data, data + n);
    r->ShowProgress(false);
    return n;
}

// The library calls this even while no data comes, so a stop is noticed on a stalled connection
// too; a return of 1 ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Running*>(user)->abort.load() ? 1 : 0;
}

curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* hooks = static_cast<InternetSession::Hooks*>(user);
    // Read without the lock: during a transfer, running is written only by the thread that runs
    // Fetch, which this callback is on.
    if (Running* r = hooks->running) {
        r->observer.Step(StepResolved);
        r->observer.Step(StepConnecting);
    }
    const int socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket >= 0) {
        const std::lock_guard lock(hooks->mutex);
        hooks->sockets.push_back(socket);
    }
    return socket;
}

int OnCloseSocket(void* user, curl_socket_t socket) {
    // Also called when the session closes an idle connection, with no transfer.
    auto* hooks = static_cast<InternetSession::Hooks*>(user);
    Running* r = hooks->running;
    if (r) r->observer.Step(StepClosing);
    int result;
    {
        // Closed under the lock, so that Interrupt never shuts a number given again.
        const std::lock_guard lock(hooks->mutex);
        std::erase(hooks->sockets, int(socket));
        result = ::close(socket);
    }
    if (r) r->observer.Step(StepClosed);
    return result;
}

// Runs when the connection stands and the request is about to go out. On a connection used again
// OnOpenSocket isn't called, so StepConnected then comes without StepConnecting.
int OnRequestReady(void* user, char*, char*, int, int) {
    auto* r = static_cast<Running*>(user);
    r->observer.Step(StepConnected);
    r->observer.Step(StepSending);
    return CURL_PREREQFUNC_OK;
}

// The library tells of a reply longer than announced, when it read past the end in one
// go, only in its running commentary; it then closes that connection itself.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    constexpr std::string_view excess = "Excess found";
    Running* r = static_cast<InternetSession::Hooks*>(user)->running;
    if (r && type == CURLINFO_TEXT && std::string_view(data, size).starts_with(excess))
        r->excess = true;
    return 0;
}

// Bytes on a connection between replies: the rest of a reply that ran past its length.
bool HasUnaskedBytes(int socket) {
    char byte;
    // Peeking leaves the byte for the library to read. A connection the server has closed gives 0
    // and a quiet one -1, and both count as no bytes.
    return socket >= 0 && ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// The order decides when several things hold at once. A stop comes first, because sockets shut by
// Interrupt can look like a receive error, which would pass as Cut. The flags come before the
// switch, which would make NoRequest of the write error a refusing callback leaves.
TransferResult::Outcome OutcomeOf(CURLcode code, const Running& r) {
    using O = TransferResult::Outcome;
    if (r.abort.load()) return O::Aborted;
    if (code == CURLE_OK && r.excess) return O::BadReply;
    if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return O::TooLarge;
    if (r.refusedStatus) return r.lastStatus == 404 ? O::NotFound : O::ServerError;
    switch (code) {
    case CURLE_OK:
        return O::Done;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return O::NotFound;
    case CURLE_ABORTED_BY_CALLBACK:
        return O::Aborted;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
        // The same code can mean two things: a timeout after the first header line is Cut, one
        // while still connecting is NoRequest.
        return r.replied ? O::Cut : O::NoRequest;
    default:
        return O::NoRequest;
    }
}

// The scheme of a redirect's target ("ftp" of "Location: ftp://host/x"), "" when it
// names none.
std::string SchemeOf(std::string_view location) {
    const std::size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    for (const char c : location.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return std::string(location.substr(0, colon));
}

// The status line's account of a transfer that did not bring its page or file.
std::string ReasonOf(TransferResult::Outcome outcome, CURLcode code, const Running& r,
                     const std::string& error) {
    using O = TransferResult::Outcome;
    // NoRequest alone goes on to the second switch, where the library's code tells the cause.
    switch (outcome) {
    case O::Done:
        // Looks at bytes, so Fetch must ask for the reason before it moves them into the result.
        return r.bytes.empty()
                   ? (r.kind == TransferKind::Page ? "The page is empty" : "The file is empty")
                   : std::string();
    case O::Aborted:
        return {};
    case O::NotFound:
        return "File not found";
    case O::ServerError:
        return "Server answered " + std::to_string(r.lastStatus);
    case O::TooLarge:
        return r.kind == TransferKind::Page ? "The page is too large" : "The file is too large";
    case O::Cut:
        if (code == CURLE_OPERATION_TIMEDOUT) return "Too slow: " + error;
        return "Connection lost: " + error;
    case O::BadReply:
        return "The server sent more than " +
               (r.Announced() > 0 ? "the " + std::to_string(r.Announced()) + " bytes"
                                  : std::string("the reply")) +
               " it announced: the reply was not taken";
    case O::NoRequest:
        break;
    }
    switch (code) {
    case CURLE_TOO_MANY_REDIRECTS:
        return "Too many redirects: " + error;
    case CURLE_UNSUPPORTED_PROTOCOL:
        if (r.lastStatus >= 300 && r.lastStatus < 400) {
            const std::string scheme = SchemeOf(r.location);
            return "Redirect to " +
                   (scheme.empty() ? std::string("another address") : scheme + ":") +
                   " not followed (only http and https)";
        }
        return "Address not followed (only http, https and ftp): " + error;
    case CURLE_URL_MALFORMAT:
        return "Bad address: " + error;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Website not found: " + error;
    case CURLE_COULDNT_CONNECT:
        return "Could not connect: " + error;
    case CURLE_OPERATION_TIMEDOUT:
        return "No answer: " + error;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return "Secure connection failed: " + error;
    case CURLE_LOGIN_DENIED:
        return "Login refused: " + error;
    default:
        return "Transfer failed: " + error;
    }
}

} // namespace

// hooks_ is declared after curl_, so it isn't built yet while NewHandle runs: its address may be
// taken there, but nothing in it used.
InternetSession::InternetSession() : curl_(NewHandle()) {}

CURL* InternetSession::NewHandle() {
    CURL* curl = Curl() ? Curl()->easy_init() : nullptr;
    if (!curl) return nullptr;
    Curl()->easy_setopt(curl, CURLOPT_USERAGENT, "Quillmoor Rigwright");
    Curl()->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    // Narrower than the list above, so that a redirect can't lead from a website to FTP.
    Curl()->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl()->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl()->easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    Curl()->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl()->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl()->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl()->easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    Curl()->easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &hooks_);
    Curl()->easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    Curl()->easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &hooks_);
    Curl()->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl()->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    Curl()->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Curl()->easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnRequestReady);
    Curl()->easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
    Curl()->easy_setopt(curl, CURLOPT_DEBUGDATA, &hooks_);
    // The library calls OnDebug only while this is on.
    Curl()->easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    return curl;
}

// The handle owns its connections, so cleaning it up closes them. curl_ must not be null on entry,
// and is null afterwards if no new handle can be made.
void InternetSession::DropConnections() {
    Curl()->easy_cleanup(curl_);
    curl_ = NewHandle();
    idleSocket_ = -1;
}

void InternetSession::DropConnectionWithUnaskedBytes() {
    if (HasUnaskedBytes(idleSocket_)) DropConnections();
}

void InternetSession::SetRunning(Running* running) {
    const std::lock_guard lock(hooks_.mutex);
    hooks_.running = running;
}

void InternetSession::Interrupt() {
    const std::lock_guard lock(hooks_.mutex);
    if (!hooks_.running) return;
    // Shut, not closed: the number stays taken until the library gives the socket up through
    // OnCloseSocket.
    for (const int socket : hooks_.sockets) ::shutdown(socket, SHUT_RDWR);
}

// The clean-up can call OnCloseSocket, which needs hooks_; members are destroyed only after this
// body.
InternetSession::~InternetSession() {
    if (curl_) Curl()->easy_cleanup(curl_);
}

TransferResult InternetSession::Fetch(const std::string& address, TransferKind kind,
                                      const TransferLimits& limits, TransferObserver& observer,
                                      const std::atomic<bool>& abort) {
    TransferResult result;
    // Bytes may have come in since the last transfer ended, so the check made then is repeated
    // before the connection is used.
    DropConnectionWithUnaskedBytes();
    // Tested after the drop, which may have left no handle. The result then stays at NoRequest,
    // with no texts.
    if (!curl_) return result;
    const std::size_t cap = kind == TransferKind::Page ? limits.pageBytes : limits.fileBytes;
    Running r(curl_, kind, cap, observer, abort);
    SetRunning(&r);
    char error[CURL_ERROR_SIZE] = {};
    const std::string encoded = EncodeForTransfer(address);
    Curl()->easy_setopt(curl_, CURLOPT_URL, encoded.c_str());
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    Curl()->easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    Curl()->easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, limits.stalledSeconds);
    // 0 sets no limit: a file may take as long as it needs while its bytes keep coming.
    Curl()->easy_setopt(curl_, CURLOPT_TIMEOUT,
                        kind == TransferKind::Page ? limits.pageSeconds : 0L);
    // Works from the announced size, and on FTP too, where AcceptReply is never asked.
    Curl()->easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cap));
    for (CURLoption option :
         {CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_XFERINFODATA, CURLOPT_PREREQDATA})
        Curl()->easy_setopt(curl_, option, &r);

    observer.Step(StepResolving);
    const CURLcode code = Curl()->easy_perform(curl_);
    Curl()->easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &result.status);
    // The connection left open for the next transfer. Bytes that already wait on it
    // after a whole HTTP reply are the rest of a reply longer than it announced.
    curl_socket_t open = CURL_SOCKET_BAD;
    Curl()->easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &open);
    idleSocket_ = open == CURL_SOCKET_BAD ? -1 : int(open);
    if (code == CURLE_OK && r.lastStatus != 0 && HasUnaskedBytes(idleSocket_)) r.excess = true;
    result.outcome = OutcomeOf(code, r);
    using O = TransferResult::Outcome;
    if (result.outcome == O::Done) {
        r.ShowProgress(true);
        observer.Step(StepComplete);
    } else {
        result.error = error[0] ? error : Curl()->easy_strerror(code);
    }
    result.reason = ReasonOf(result.outcome, code, r, result.error);
    // What arrived of a page before its connection failed is still worth scanning; a
    // file cut short is never taken for the whole file.
    if (result.outcome == O::Done || (result.outcome == O::Cut && kind == TransferKind::Page))
        result.bytes = std::move(r.bytes);
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    // Cleared while r still exists and before the drops below, so that closing a connection there
    // reports no steps.
    SetRunning(nullptr);
    if (result.outcome == O::BadReply)
        DropConnections();
    else
        DropConnectionWithUnaskedBytes();
    return result;
}

} // namespace rw
