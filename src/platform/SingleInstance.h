#pragma once
// One running program per user, whatever the timing of two launches and whatever other
// users or a tmp cleaner do. A launch hands its execute strings ("[LOAD] " and file
// names, or "[ACTIVATE]") to the running instance over its socket, or, when none holds
// the socket, takes it before it does anything else. The socket lives in a folder only
// the user can use, and the running instance makes it again when it is removed. The
// instance answers each string at once and acts on them once the peer has left having
// read every answer; a peer that stays is closed a moment later. Each side deals only
// with a peer of the same user.
//
// Wire: per string, a 32-bit big-endian length and the string in UTF-8, with the bytes
// of file names that are not UTF-8 as they are (platform/NameBytes.h), at most
// MaxExecuteBytes; each is answered with one byte, 'Y' accepted or 'N' refused, before
// the peer sends the next.

#include <sys/types.h>

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/LocalSocket.h"

class QSocketNotifier;
class QTimer;

namespace rw {

constexpr quint32 MaxExecuteBytes = 1 << 20;

// "Rigwright|DDE" in the user's runtime folder when it is a folder of the user's own
// (filewriter/OwnFolder.h), else in "rigwright-<uid>" in the temporary folder, made or
// checked likewise, or where another user took that name or it is not the user's own,
// in the user's own "rigwright-<uid>-XXXXXX" there, with elsewhere, when given, saying
// why and where. "" when none can be had, with why, when given, saying what is wrong.
QString InstanceSocketName(QString* why = nullptr, QString* elsewhere = nullptr);

// Why the folder of the socket name is not the user's own; "" when it is.
QString InstanceFolderFault(const QString& name);

enum class HandOverResult {
    Accepted,
    Refused,
    // Nobody holds the socket: the launch may take it.
    NoInstance,
    // The running instance went away before it answered.
    Lost,
    // The user gave up waiting on the running instance: the request is left unanswered or its
    // answer unread, so it does not act on it.
    GaveUp,
    // The socket is another user's, or in a folder that is not the user's own: nothing
    // was sent.
    NotOwn,
};

// How a launch waits on the running instance: until fd is ready for events
// (as poll takes them), or until timeoutMs has passed (no limit when below 0; fd is
// below 0 for a pause alone). False when the user gave up.
using InstanceWait = std::function<bool(int fd, short events, int timeoutMs)>;

// Sends the execute strings, in order on one connection, to the program listening on name,
// when its folder is the user's own and the program runs as the same user, and waits for
// each answer for as long as that program is there: one that is stopped,
// or busy with other peers until its queue is full, takes them when it can, and one that
// ends closes the connection. Accepted once every string is. Every wait on it goes
// through wait, when given.
HandOverResult HandOverToRunningInstance(const QStringList& executeStrings,
                                         const QString& name = InstanceSocketName(),
                                         const InstanceWait& wait = {});
inline HandOverResult HandOverToRunningInstance(const QString& executeString,
                                                const QString& name = InstanceSocketName(),
                                                const InstanceWait& wait = {}) {
    return HandOverToRunningInstance(QStringList{executeString}, name, wait);
}

class InstanceServer : public QObject {
    Q_OBJECT
  public:
    enum class Claim { Mine, Taken, Failed };
    static constexpr int SocketCheckMs = 500;

    // accepts decides, at once, whether an execute string is taken.
    explicit InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on name, serving nobody yet: peers wait in the queue until Serve. A socket
    // file left by a program that died is removed, under a lock so that two launches never
    // remove each other's. Taken when another program holds it (it answers, or its queue
    // is full); Failed when the socket can't be made. The socket file goes with the
    // server; while it listens, a socket file removed under it is made again within
    // SocketCheckMs.
    Claim ClaimName(const QString& name = InstanceSocketName());
    // Serves from the event loop from now on.
    void Serve();
    bool IsListening() const { return listener_.Open(); }

  signals:
    // From the event loop, once the peer has taken the answer.
    void Executed(const QString& executeString);

  private:
    void AcceptWaiting();
    // Listens afresh when the socket file is gone.
    void CheckSocketFile();
    void Listen(Descriptor listener);
    void ConnectionEnded();
    // True when accepted.
    bool Answer(const QString& executeString);
    void Act(const QString& executeString);

    std::function<bool(const QString&)> accepts_;
    Descriptor listener_;
    std::unique_ptr<QSocketNotifier> notifier_; // goes before listener_ closes
    QTimer* retry_ = nullptr; // accepting again after the program ran out of descriptors
    QTimer* socketCheck_ = nullptr;
    int connections_ = 0;
    QByteArray path_;
    // The socket file made, so that only that one is removed.
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace rw
