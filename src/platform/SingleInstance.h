#pragma once
// One running program per user, whatever the timing of two starts. A start hands its
// execute string ("[LOAD] " and the command line, or "[ACTIVATE]") to the program that
// holds the instance socket in the user's runtime folder, or, when none holds it, takes
// the socket itself before it does anything else; a start that finds it taken hands over
// again; it waits for as long as the holder is there, however busy. The program serves
// once its main window is up, answers first and acts afterwards, unless the peer left
// with the answer unread: a start that gave up has its file open nowhere. A peer that
// stays after its answer is closed a moment later, so that none can hold the program.
// Only a peer of the same user is heard.
//
// Wire: a 32-bit big-endian length and the string in UTF-8, with the bytes of file
// names that are not UTF-8 as they are (platform/NameBytes.h); the answer is one byte,
// 'Y' accepted or 'N' refused, after which the peer reads it and leaves.

#include <sys/types.h>

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/LocalSocket.h"

class QSocketNotifier;
class QTimer;

namespace rw {

// "Rigwright|DDE" in the user's runtime folder.
QString InstanceSocketName();

enum class HandOverResult {
    Accepted,
    Refused,
    // Nobody holds the socket: the start may take it.
    NoInstance,
    // The holder went away before it answered.
    Lost,
    // The user gave up waiting on the holder: the request is left unanswered or its answer
    // unread, so the holder does not act on it.
    GaveUp,
};

// How a start waits on the program that holds the socket: until fd is ready for events
// (as poll takes them), or until timeoutMs has passed (no limit when below 0; fd is
// below 0 for a pause alone). False when the user gave up.
using HolderWait = std::function<bool(int fd, short events, int timeoutMs)>;

// Sends the execute string to the program listening on name and waits for its answer
// for as long as that program is there: one that is stopped, or busy with other peers
// until its queue is full, takes it when it can, and one that ends closes the
// connection. Every wait on it goes through wait, when given.
HandOverResult HandOverToRunningInstance(const QString& executeString,
                                         const QString& name = InstanceSocketName(),
                                         const HolderWait& wait = {});

class InstanceServer : public QObject {
    Q_OBJECT
  public:
    enum class Claim { Mine, Taken, Failed };

    // accepts decides, at once, whether an execute string is taken.
    explicit InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on name, serving nobody yet: peers wait in the queue until Serve. A socket
    // file left by a program that died is removed, under a lock so that two starts never
    // remove each other's. Taken when another program holds it (it answers, or its queue
    // is full); Failed when the socket can't be made. The socket file goes with the
    // server.
    Claim ClaimName(const QString& name = InstanceSocketName());
    // Serves from the event loop from now on.
    void Serve();
    bool IsListening() const { return listener_.Valid(); }

  signals:
    // From the event loop, once the peer has taken the answer.
    void Executed(const QString& executeString);

  private:
    void AcceptWaiting();
    void ConnectionEnded();
    // True when accepted.
    bool Answer(const QString& executeString);
    void Act(const QString& executeString);

    std::function<bool(const QString&)> accepts_;
    FileDescriptor listener_;
    std::unique_ptr<QSocketNotifier> notifier_; // goes before listener_ closes
    QTimer* retry_ = nullptr; // accepting again after the program ran out of descriptors
    int connections_ = 0;
    QByteArray path_;
    // The socket file made, so that only that one is removed.
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace rw
