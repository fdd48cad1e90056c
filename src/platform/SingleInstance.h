#pragma once
// One running program per user, whatever the timing of two starts. A start hands its
// execute string ("[LOAD] " and the command line, or "[ACTIVATE]") to the program that
// holds the instance socket in the user's runtime folder, or, when none holds it, takes
// the socket itself before it does anything else; a start that finds it taken hands over
// again. The program serves once its main window is up, answers first and acts
// afterwards, and acts only on a request whose peer took the answer: a start that gave
// up before reading it never has its file open in both. Only a peer of the same user is
// heard.
//
// Wire: a 32-bit big-endian length and the string in UTF-8; the answer is one byte,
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
    // The holder's queue stayed full while connecting; it is there, busy.
    Busy,
    // The holder went away before it answered.
    Lost,
    // The user gave up waiting for an answer: it is left unread, so the holder does not
    // act on the request.
    GaveUp,
};

// How long a start waits for the answer before it tells the user.
constexpr int AnswerPatienceMs = 3000;

// Waits on the hand-over's connection fd until it can be read (true) or the user gives
// up (false).
using AnswerWait = std::function<bool(int fd)>;

// Sends the execute string to the program listening on name and waits for its answer
// for as long as that program is there: one that is stopped or busy answers when it runs
// again, and one that ends closes the connection. With no answer after patienceMs the
// wait goes on in whileUnanswered, when given.
HandOverResult HandOverToRunningInstance(const QString& executeString,
                                         const QString& name = InstanceSocketName(),
                                         const AnswerWait& whileUnanswered = {},
                                         int patienceMs = AnswerPatienceMs);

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
