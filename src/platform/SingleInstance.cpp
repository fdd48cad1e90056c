#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace rw {

namespace {

constexpr quint32 MaxExecuteBytes = 1 << 20;
constexpr int ServeTimeoutMs = 5000;

QByteArray Frame(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << quint32(utf8.size());
    frame.append(utf8);
    return frame;
}

bool SameUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
}

} // namespace

QString InstanceSocketName() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/Rigwright|DDE";
}

bool HandOverToRunningInstance(const QString& executeString, int timeoutMs, const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(Frame(executeString));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    return answer == 'Y';
}

InstanceServer::InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
    });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::IsListening() const {
    return server_->isListening();
}

bool InstanceServer::Listen(const QString& name) {
    QLockFile lock(name + ".lock");
    if (!lock.tryLock(2000)) return false;
    // Listening would replace the socket file whoever serves it, so a live instance is
    // asked first; a file nobody answers on is left over and removed.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) return false;
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!SameUser(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] { socket->abort(); });
    deadline->start(ServeTimeoutMs);

    connect(socket, &QLocalSocket::readyRead, this, [this, socket, deadline] {
        if (socket->bytesAvailable() < 4) return;
        QDataStream in(socket->peek(4));
        in.setByteOrder(QDataStream::BigEndian);
        quint32 length = 0;
        in >> length;
        if (length > MaxExecuteBytes) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(4 + length)) return;
        socket->read(4);
        const QString text = QString::fromUtf8(socket->read(length));
        deadline->stop();
        const bool accepted = accepts_ && accepts_(text);
        socket->putChar(accepted ? 'Y' : 'N');
        socket->flush();
        socket->disconnectFromServer();
        if (accepted) QTimer::singleShot(0, this, [this, text] { emit Executed(text); });
    });
}

} // namespace rw
