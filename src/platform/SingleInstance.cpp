#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

namespace rw {

namespace {

constexpr quint32 MaxExecuteBytes = 1 << 20;
constexpr int ServeTimeoutMs = 5000;
constexpr int LengthBytes = 4;

QByteArray Frame(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(utf8.size()), frame.data());
    return frame + utf8;
}

// One peer's hand-over, gathered as it arrives without holding up the event loop. The
// connection closes once the frame is whole and answered, when the peer leaves or sends
// a length past the limit, or at the deadline, whichever comes first.
class Connection : public QObject {
  public:
    Connection(FileDescriptor socket, std::function<bool(const QString&)> answer, QObject* parent)
        : QObject(parent), answer_(std::move(answer)), socket_(std::move(socket)),
          notifier_(socket_.Get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::Read);
        QTimer::singleShot(ServeTimeoutMs, this, &Connection::End);
    }

  private:
    void Read() {
        char chunk[4096];
        while (socket_.Valid()) {
            const long got = ReceiveWaiting(socket_.Get(), chunk, sizeof chunk);
            if (got == 0) return;
            if (got < 0) return End();
            frame_.append(chunk, got);
            Take();
        }
    }

    void Take() {
        if (frame_.size() < LengthBytes) return;
        const quint32 length = qFromBigEndian<quint32>(frame_.constData());
        if (length > MaxExecuteBytes) return End();
        if (quint32(frame_.size() - LengthBytes) < length) return;
        const char reply =
            answer_(QString::fromUtf8(frame_.constData() + LengthBytes, length)) ? 'Y' : 'N';
        // One byte into a socket nothing was sent on yet goes at once.
        SendAll(socket_.Get(), &reply, 1, 0);
        End();
    }

    void End() {
        if (!socket_.Valid()) return;
        notifier_.setEnabled(false);
        socket_.Reset();
        deleteLater();
    }

    std::function<bool(const QString&)> answer_;
    QByteArray frame_;
    FileDescriptor socket_;
    QSocketNotifier notifier_; // after socket_, so it goes before the socket closes
};

} // namespace

QString InstanceSocketName() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/Rigwright|DDE";
}

bool HandOverToRunningInstance(const QString& executeString, int timeoutMs, const QString& name) {
    const FileDescriptor socket = ConnectLocal(QFile::encodeName(name).constData(), timeoutMs);
    if (!socket.Valid()) return false;
    const QByteArray frame = Frame(executeString);
    char answer = 0;
    return SendAll(socket.Get(), frame.constData(), std::size_t(frame.size()), timeoutMs) &&
           ReceiveAll(socket.Get(), &answer, 1, timeoutMs) && answer == 'Y';
}

InstanceServer::InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)) {}

InstanceServer::~InstanceServer() {
    if (!IsListening()) return;
    notifier_.reset();
    listener_.Reset();
    // A stuck instance may have been taken over since; its successor's file stays.
    struct stat file {};
    if (stat(path_.constData(), &file) == 0 && file.st_dev == device_ && file.st_ino == inode_)
        unlink(path_.constData());
}

bool InstanceServer::Listen(const QString& name) {
    if (IsListening()) return false;
    const QByteArray path = QFile::encodeName(name);
    QLockFile lock(name + ".lock");
    if (!lock.tryLock(2000)) return false;
    // Listening would replace the socket file whoever serves it, so a live instance is
    // asked first; a file nobody answers on is left over and removed.
    if (ConnectLocal(path.constData(), 500).Valid()) return false;
    unlink(path.constData());
    FileDescriptor listener = ListenLocal(path.constData());
    struct stat file {};
    if (!listener.Valid() || stat(path.constData(), &file) != 0) return false;

    listener_ = std::move(listener);
    path_ = path;
    device_ = file.st_dev;
    inode_ = file.st_ino;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceServer::AcceptWaiting);
    return true;
}

void InstanceServer::AcceptWaiting() {
    for (;;) {
        FileDescriptor socket = AcceptLocal(listener_.Get());
        if (!socket.Valid()) return;
        if (PeerIsSameUser(socket.Get()))
            new Connection(
                std::move(socket), [this](const QString& s) { return Answer(s); }, this);
    }
}

bool InstanceServer::Answer(const QString& executeString) {
    const bool accepted = accepts_ && accepts_(executeString);
    if (accepted)
        QTimer::singleShot(0, this, [this, executeString] { emit Executed(executeString); });
    return accepted;
}

} // namespace rw
