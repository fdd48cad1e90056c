#pragma once
// The program's one internet session: a page fetched as text or a file fetched as
// bytes over HTTP, HTTPS or FTP, reporting its connection steps and its progress, and
// giving up as soon as it is asked to. A transfer blocks its caller, so the web window
// runs it on a thread of its own; one transfer at a time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef void CURL;

namespace rw {

enum class TransferKind { Page, File };

struct TransferLimits {
    std::size_t pageBytes = 4u << 20;  // a page past this is refused
    std::size_t fileBytes = 32u << 20; // and a file past this
    long connectSeconds = 30;
    long stalledSeconds = 60; // no byte for this long ends the transfer
    long pageSeconds = 120;   // a page not whole after this long ends with what came
};

struct TransferResult {
    enum class Outcome {
        Done,        // bytes hold the whole reply (a page may be empty)
        NoRequest,   // no connection, a name that can't be found, a bad address
        NotFound,    // 404, or no such file on an FTP server
        ServerError, // a file answered with another status of 400 and above
        TooLarge,    // past the cap for its kind
        Aborted,     // Stop
        Cut,         // the connection failed during the reply, or a page took too long
        BadReply,    // the server sent more than it announced
    };
    Outcome outcome = Outcome::NoRequest;
    long status = 0; // the HTTP status, 0 for FTP
    std::vector<uint8_t> bytes;
    std::string error;  // the library's description of a failure
    std::string reason; // why nothing (or not all) came, for the status line; empty
                        // when the transfer ended well or was stopped
};

// What a transfer reports while it runs, on the thread that runs it.
class TransferObserver {
  public:
    virtual ~TransferObserver() = default;
    virtual void Step(int step) = 0; // TransferStep
    // total is the announced length, 0 when none was announced.
    virtual void Progress(uint64_t received, int64_t total) = 0;
};

class InternetSession {
  public:
    // Opens the session with the user-agent "Quillmoor Rigwright"; IsOpen tells
    // whether the library gave one.
    InternetSession();
    ~InternetSession();
    InternetSession(const InternetSession&) = delete;
    InternetSession& operator=(const InternetSession&) = delete;
    bool IsOpen() const { return curl_ != nullptr; }

    // Fetches address (http, https, ftp or ftps; redirects only to http and https,
    // certificates verified). Ends soon after abort becomes true.
    TransferResult Fetch(const std::string& address, TransferKind kind,
                         const TransferLimits& limits, TransferObserver& observer,
                         const std::atomic<bool>& abort);

    // Ends the transfer under way at once, from any thread: its connections are shut,
    // so that the library stops waiting on them. The caller sets the transfer's abort
    // first, and the transfer ends as Aborted.
    void Interrupt();

    // The library's callbacks reach the transfer under way through these.
    struct Running;
    // What the socket callbacks share with Interrupt: the transfer under way and the
    // sockets it has open.
    struct Hooks {
        std::mutex mutex;
        Running* running = nullptr;
        std::vector<int> sockets;
    };

  private:
    // A handle with the session's options, and no connection.
    CURL* NewHandle();
    // Closes every connection the session holds open, so that none is used again.
    void DropConnections();
    // Drops the idle connection when bytes wait on it that no request asked for.
    void DropConnectionWithUnaskedBytes();
    void SetRunning(Running* running);

    CURL* curl_ = nullptr;
    Hooks hooks_;
    int idleSocket_ = -1; // the connection left open after the last transfer
};

} // namespace rw
