#include "platform/SingleInstance.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include "filewriter/OwnFolder.h"
#include "platform/NameBytes.h"

namespace rw {

namespace {

constexpr int ServeTimeoutMs = 5000;
// How long a peer may stay once it has its answer. A launch reads it and leaves at once;
// one that stays would hold a place among those served.
constexpr int AnsweredStayMs = 1000;
constexpr int LengthBytes = 4;
// How often a launch tries again to get into a queue that is full.
constexpr int FullQueueRetryMs = 10;
// Peers served at once; the others wait in the listener's queue.
constexpr int MaxConnections = 32;
// After the program ran out of descriptors, accepting is tried again this much later.
constexpr int AcceptRetryMs = 250;

QByteArray Frame(const QString& text) {
    const QByteArray utf8 = NameBytes(text); // file names in it stay the bytes they are
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(utf8.size()), frame.data());
    return frame + utf8;
}

// A wait with nobody to tell.
bool WaitOnly(int fd, short events, int timeoutMs) {
    pollfd ready{fd, events, 0};
    poll(&ready, 1, timeoutMs);
    return true;
}

// What is wrong with a folder that is not the user's own, as a sentence.
QString FaultText(const OwnFolder& folder) {
    const QString at = QFile::decodeName(QByteArray::fromStdString(folder.faultAt));
    const QString error = QString::fromLocal8Bit(std::strerror(folder.error));
    const bool itself = folder.faultAt == folder.path;
    switch (folder.fault) {
    case FolderFault::None:
        return {};
    case FolderFault::NotAbsolute:
        return QString("The folder \"%1\" is not an absolute path.").arg(at);
    case FolderFault::CantOpen:
        return QString("The folder \"%1\" can't be read: %2.").arg(at, error);
    case FolderFault::CantMake:
        return QString("The folder \"%1\" can't be made: %2.").arg(at, error);
    case FolderFault::NotAFolder:
        return QString("The folder \"%1\" is not a folder%2.")
            .arg(at, itself ? "" : " (a link or a file on the way)");
    case FolderFault::OthersOwn:
        return QString("The folder \"%1\" belongs to another user.").arg(at);
    case FolderFault::OpenToOthers:
        return QString("The folder \"%1\" is open to other users.").arg(at);
    case FolderFault::ParentOthersOwn:
        return QString("The folder \"%1\", on the way to \"%2\", belongs to another user.")
            .arg(at, QFile::decodeName(QByteArray::fromStdString(folder.path)));
    case FolderFault::ParentOthersWrite:
        return QString("The folder \"%1\", on the way to \"%2\", may be changed by other "
                       "users.")
            .arg(at, QFile::decodeName(QByteArray::fromStdString(folder.path)));
    }
    return {};
}

QString FolderOf(const QString& socket) {
    return QFileInfo(socket).path();
}

// One peer's hand-over, gathered as it arrives without holding up the event loop. The
// connection closes without acting when the peer leaves before its answers, sends a
// length past the limit or a string that is refused, or at the deadline, whichever comes
// first. After each 'Y' it waits a moment for the next string or for the peer to leave;
// the strings are acted on, in order, unless the peer left with an answer unread. A peer
// still there then has its answers to read when it runs.
class Connection : public QObject {
  public:
    Connection(Descriptor socket, std::function<bool(const QString&)> answer,
               std::function<void(const QString&)> act, std::function<void()> ended,
               QObject* parent)
        : QObject(parent), answer_(std::move(answer)), act_(std::move(act)),
          ended_(std::move(ended)), socket_(std::move(socket)),
          notifier_(socket_.Get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::Read);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, &Connection::Expired);
        deadline_.start(ServeTimeoutMs);
    }

  private:
    void Read() {
        char chunk[4096];
        while (socket_.Open()) {
            PeerEnd end = PeerEnd::Here;
            const long got = ReceiveOrEnd(socket_.Get(), chunk, sizeof chunk, end);
            if (got == 0) return;
            if (got < 0) return PeerLeft(end);
            frame_.append(chunk, got);
            Take();
        }
    }

    // Every whole string that has come, each answered in turn.
    void Take() {
        while (socket_.Open() && frame_.size() >= LengthBytes) {
            const quint32 length = qFromBigEndian<quint32>(frame_.constData());
            if (length > MaxExecuteBytes) return End();
            if (quint32(frame_.size() - LengthBytes) < length) return;
            const QString request =
                NameFromBytes(QByteArrayView(frame_.constData() + LengthBytes, length));
            frame_.remove(0, LengthBytes + length);
            const bool accepted = answer_(request);
            const char reply = accepted ? 'Y' : 'N';
            // The peer reads each answer before it sends more, so the byte goes at once;
            // it fails only when the peer has left, having given up.
            if (!SendAll(socket_.Get(), &reply, 1, 0) || !accepted) return End();
            requests_.append(request);
            deadline_.start(AnsweredStayMs);
        }
    }

    // A string part-way is the peer's to send again: it was held up, and hands over anew.
    void Expired() {
        if (!requests_.isEmpty() && frame_.isEmpty() &&
            PeerEndOf(socket_.Get()) != PeerEnd::LeftUnread)
            ActOnAll();
        End();
    }

    // A peer that gave up and left with an answer unread ended the launch, which opens
    // its files nowhere, so its requests are not acted on here either.
    void PeerLeft(PeerEnd end) {
        if (end == PeerEnd::LeftHavingRead && frame_.isEmpty()) ActOnAll();
        End();
    }

    void ActOnAll() {
        for (const QString& request : std::as_const(requests_)) act_(request);
        requests_.clear();
    }

    void End() {
        if (!socket_.Open()) return;
        deadline_.stop();
        notifier_.setEnabled(false);
        socket_.Reset();
        ended_();
        deleteLater();
    }

    std::function<bool(const QString&)> answer_;
    std::function<void(const QString&)> act_;
    std::function<void()> ended_;
    QByteArray frame_;
    QStringList requests_; // answered 'Y', in the order they came
    QTimer deadline_;
    Descriptor socket_;
    QSocketNotifier notifier_; // after socket_, so it goes before the socket closes
};

} // namespace

QString InstanceSocketName(QString* why, QString* elsewhere) {
    const QString file = "/Rigwright|DDE";
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) &&
        OpenOwnFolder(QFile::encodeName(runtime).toStdString()).fd.Open())
        return runtime + file;
    const std::string name = "rigwright-" + std::to_string(geteuid());
    OwnFolder taken;
    const OwnFolder own = OpenOwnFolderIn(QFile::encodeName(QDir::tempPath()).toStdString(), name,
                                          FolderMake::IfMissing, &taken);
    if (!own.fd.Open()) {
        if (why) *why = FaultText(own);
        return {};
    }
    const QString folder = QFile::decodeName(QByteArray::fromStdString(own.path));
    if (taken.fault != FolderFault::None && elsewhere)
        *elsewhere =
            FaultText(taken) + QString(" The folder \"%1\" is used in its place.").arg(folder);
    return folder + file;
}

QString InstanceFolderFault(const QString& name) {
    return FaultText(OpenOwnFolder(QFile::encodeName(FolderOf(name)).toStdString()));
}

HandOverResult HandOverToRunningInstance(const QStringList& executeStrings, const QString& name,
                                         const InstanceWait& wait) {
    const InstanceWait& waitOn = wait ? wait : InstanceWait(WaitOnly);
    const QByteArray path = QFile::encodeName(name);
    // Checked each time: a folder on the way that others may change lets them put a
    // socket of their own there, or move the user's away.
    const OwnFolder folder = OpenOwnFolder(QFile::encodeName(FolderOf(name)).toStdString());
    if (folder.fault == FolderFault::CantOpen && folder.error == ENOENT)
        return HandOverResult::NoInstance;
    if (!folder.fd.Open()) return HandOverResult::NotOwn;
    Descriptor socket;
    for (;;) {
        bool busy = false;
        socket = ConnectLocal(path.constData(), 0, &busy);
        if (socket.Open()) break;
        // A queue that is full has its program there, serving others.
        if (!busy) return HandOverResult::NoInstance;
        if (!waitOn(-1, 0, FullQueueRetryMs)) return HandOverResult::GaveUp;
    }
    if (!PeerIsSameUser(socket.Get())) return HandOverResult::NotOwn;
    for (const QString& executeString : executeStrings) {
        // A long request waits for the program to read it when it does not.
        const QByteArray frame = Frame(executeString);
        for (qsizetype sent = 0; sent < frame.size();) {
            const long now = SendWhatFits(socket.Get(), frame.constData() + sent,
                                          std::size_t(frame.size() - sent));
            if (now < 0) return HandOverResult::Lost;
            sent += now;
            if (sent < frame.size() && !waitOn(socket.Get(), POLLOUT, NoTimeLimit))
                return HandOverResult::GaveUp;
        }
        // A program that ended leaves the connection readable too.
        if (!waitOn(socket.Get(), POLLIN, NoTimeLimit)) return HandOverResult::GaveUp;
        char answer = 0;
        if (!ReceiveAll(socket.Get(), &answer, 1, NoTimeLimit)) return HandOverResult::Lost;
        if (answer != 'Y') return HandOverResult::Refused;
    }
    // Leaving now, with every answer read, is what lets the program act on them.
    return HandOverResult::Accepted;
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

InstanceServer::Claim InstanceServer::ClaimName(const QString& name) {
    if (IsListening()) return Claim::Taken;
    const QByteArray path = QFile::encodeName(name);
    QLockFile lock(name + ".lock");
    // Another launch is claiming it this moment; a lock that can't be made at all leaves
    // nobody to hand over to.
    if (!lock.tryLock(2000))
        return lock.error() == QLockFile::LockFailedError ? Claim::Taken : Claim::Failed;
    // Listening would replace the socket file whoever serves it, so a live instance is
    // asked first; a file nobody answers on is left over and removed.
    bool busy = false;
    if (ConnectLocal(path.constData(), 500, &busy).Open() || busy) return Claim::Taken;
    unlink(path.constData());
    Descriptor listener = ListenLocal(path.constData());
    path_ = path;
    Listen(std::move(listener));
    if (!IsListening()) return Claim::Failed;
    socketCheck_ = new QTimer(this);
    connect(socketCheck_, &QTimer::timeout, this, &InstanceServer::CheckSocketFile);
    socketCheck_->start(SocketCheckMs);
    return Claim::Mine;
}

void InstanceServer::Listen(Descriptor listener) {
    struct stat file {};
    if (!listener.Open() || stat(path_.constData(), &file) != 0) return;
    const bool serving = notifier_ != nullptr;
    notifier_.reset();
    listener_ = std::move(listener);
    device_ = file.st_dev;
    inode_ = file.st_ino;
    if (!serving) return;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceServer::AcceptWaiting);
    if (connections_ >= MaxConnections || retry_->isActive()) notifier_->setEnabled(false);
}

void InstanceServer::CheckSocketFile() {
    struct stat file {};
    // A file there, even another program's, is left alone.
    if (stat(path_.constData(), &file) == 0 || errno != ENOENT) return;
    const QString name = QFile::decodeName(path_);
    if (!OpenOwnFolder(QFile::encodeName(FolderOf(name)).toStdString(), FolderMake::IfMissing)
             .fd.Open())
        return;
    QLockFile lock(name + ".lock");
    if (!lock.tryLock(0)) return; // a launch is claiming it: tried again at the next check
    if (stat(path_.constData(), &file) == 0 || errno != ENOENT) return;
    Listen(ListenLocal(path_.constData()));
}

void InstanceServer::Serve() {
    if (!IsListening() || notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceServer::AcceptWaiting);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(AcceptRetryMs);
    connect(retry_, &QTimer::timeout, this, [this] {
        notifier_->setEnabled(true);
        AcceptWaiting();
    });
}

void InstanceServer::AcceptWaiting() {
    // The peers beyond those served wait in the queue; so they do while the program has
    // no descriptor left, rather than the listener being tried again at once for as
    // long as that lasts.
    while (connections_ < MaxConnections) {
        bool exhausted = false;
        Descriptor socket = AcceptLocal(listener_.Get(), exhausted);
        if (!socket.Open()) {
            if (!exhausted) return;
            notifier_->setEnabled(false);
            retry_->start();
            return;
        }
        if (!PeerIsSameUser(socket.Get())) continue;
        ++connections_;
        new Connection(
            std::move(socket), [this](const QString& s) { return Answer(s); },
            [this](const QString& s) { Act(s); }, [this] { ConnectionEnded(); }, this);
    }
    notifier_->setEnabled(false);
}

void InstanceServer::ConnectionEnded() {
    --connections_;
    if (!retry_->isActive() && !notifier_->isEnabled()) notifier_->setEnabled(true);
}

bool InstanceServer::Answer(const QString& executeString) {
    return accepts_ && accepts_(executeString);
}

void InstanceServer::Act(const QString& executeString) {
    QTimer::singleShot(0, this, [this, executeString] { emit Executed(executeString); });
}

} // namespace rw
