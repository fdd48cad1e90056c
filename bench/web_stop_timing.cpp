// How long the web window's Stop takes to end a transfer: a local server announces a
// page of 1 000 bytes, sends one and then nothing; 250 ms after that byte has arrived,
// when the transfer waits for more, Stop is called on the transfer thread, and the time
// until its Finished arrives on the event loop is taken. Twenty transfers; reports the
// median and the longest.
//
//   build/bin/web_stop_timing

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "web/TransferThread.h"

using namespace rw;

namespace {

// Answers every connection with the headers and one byte, then waits for the client to
// go.
class StallingServer {
  public:
    StallingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StallingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    int Port() const { return port_; }

  private:
    void Serve() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nx";
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            // Until the client closes or shuts its end.
            while (::recv(client, request, sizeof request, 0) > 0) {
            }
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    StallingServer server;
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/p.htm";
    TransferThread transfer;
    if (!transfer.Open()) {
        std::fprintf(stderr, "no internet session\n");
        return 1;
    }
    std::vector<double> times;
    QElapsedTimer clock;
    QEventLoop loop;
    bool stopping = false;
    // Taken on the event loop's thread, as the web window takes it.
    QObject::connect(&transfer, &TransferThread::Progress, &transfer,
                     [&](quint64 received, qint64) {
                         if (received == 0 || stopping) return;
                         stopping = true;
                         QTimer::singleShot(250, [&] {
                             clock.start();
                             transfer.Stop();
                         });
                     });
    QObject::connect(&transfer, &TransferThread::Finished, &transfer,
                     [&](const TransferResult& result) {
                         if (result.outcome != TransferResult::Outcome::Aborted)
                             std::fprintf(stderr, "a transfer ended otherwise than stopped\n");
                         times.push_back(clock.nsecsElapsed() / 1e6);
                         stopping = false;
                         loop.quit();
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (int i = 0; i < 20; ++i) {
        transfer.Start(address, TransferKind::Page, {});
        deadline.start(30000);
        loop.exec();
        if (!deadline.isActive()) {
            std::fprintf(stderr, "a transfer did not end\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("Stop to Finished over %zu transfers: median %.2f ms, longest %.2f ms\n",
                times.size(), times[times.size() / 2], times.back());
    return 0;
}
