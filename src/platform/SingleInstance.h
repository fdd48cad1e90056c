#pragma once
// One running instance per user. A second start hands its execute string ("[LOAD] "
// and the command line, or "[ACTIVATE]") to the running instance over a local socket
// in the user's runtime folder and ends; the running instance answers first and acts
// afterwards, so a box it shows can't make the second start give up and open the
// file again. Only a peer of the same user is heard.
//
// Wire: a 32-bit big-endian length and the string in UTF-8; the answer is one byte,
// 'Y' accepted or 'N' refused.

#include <sys/types.h>

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/LocalSocket.h"

class QSocketNotifier;

namespace rw {

// "Rigwright|DDE" in the user's runtime folder.
QString InstanceSocketName();

// Sends the execute string to the instance listening on name; True only when it was
// accepted. Gives up after timeoutMs at each step (connect, send, answer).
bool HandOverToRunningInstance(const QString& executeString, int timeoutMs,
                               const QString& name = InstanceSocketName());

class InstanceServer : public QObject {
    Q_OBJECT
  public:
    // accepts decides, at once, whether an execute string is taken.
    explicit InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on name. A socket file left by an instance that died is removed, under a
    // lock so that two starts never remove each other's. False when another instance
    // answers there or the socket can't be made. The socket file goes with the server.
    bool Listen(const QString& name = InstanceSocketName());
    bool IsListening() const { return listener_.Valid(); }

  signals:
    // After the answer has gone out, from the event loop.
    void Executed(const QString& executeString);

  private:
    void AcceptWaiting();
    // True when accepted; Executed follows from the event loop.
    bool Answer(const QString& executeString);

    std::function<bool(const QString&)> accepts_;
    FileDescriptor listener_;
    std::unique_ptr<QSocketNotifier> notifier_; // goes before listener_ closes
    QByteArray path_;
    // The socket file made, so that only that one is removed.
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace rw
