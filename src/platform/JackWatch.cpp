#include "platform/JackWatch.h"

#include <jack/jack.h>

#include <mutex>
#include <utility>
#include <vector>

#include "platform/BeforeExec.h"

namespace rw {
namespace {

struct Owners {
    std::mutex mutex;
    std::vector<std::pair<const void*, std::function<void()>>> list;
};

Owners& JackClientOwners() {
    static Owners owners;
    return owners;
}

} // namespace

JackWatch::JackWatch(const std::string& clientName) {
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    // Not activated: the shutdown call comes without taking part in the process cycle.
    if (!client_) return;
    jack_on_shutdown(client_, &JackWatch::OnShutdown, this);
    // Its callers read only the pointer, so a close under them leaves a watch that
    // reports the server stopped.
    AddBeforeExec(this, [this] { CloseClient(); });
}

JackWatch::~JackWatch() {
    RemoveBeforeExec(this);
    CloseClient();
}

void JackWatch::CloseClient() {
    if (_jack_client* client = client_.exchange(nullptr)) jack_client_close(client);
}

// On JACK's thread.
void JackWatch::OnShutdown(void* self) {
    static_cast<JackWatch*>(self)->stopped_ = true;
}

void AddJackClientOwner(const void* owner, std::function<void()> dropIfStopped) {
    Owners& owners = JackClientOwners();
    std::lock_guard lock(owners.mutex);
    owners.list.emplace_back(owner, std::move(dropIfStopped));
}

void RemoveJackClientOwner(const void* owner) {
    Owners& owners = JackClientOwners();
    std::lock_guard lock(owners.mutex);
    std::erase_if(owners.list, [owner](const auto& o) { return o.first == owner; });
}

void DropStoppedJackClients(const void* maker) {
    Owners& owners = JackClientOwners();
    std::lock_guard lock(owners.mutex);
    for (const auto& [owner, dropIfStopped] : owners.list)
        if (owner != maker) dropIfStopped();
}

} // namespace rw
