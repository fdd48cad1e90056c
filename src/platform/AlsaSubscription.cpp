/*
 * Looks up, through a sequencer client of its own, which port of this process feeds a given device
 * port, and later asks whether that link still exists. Find must succeed before Holds has anything
 * to check: it stores both addresses, and Holds asks the sequencer for exactly that pair. Only
 * queries are made, so the subscription itself is never changed.
 */
#include "platform/AlsaSubscription.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include "platform/MidiApi.h"

namespace rw {
namespace {

// Whether the port at address belongs to this process (by its client's process id where
// the sequencer gives one) and has the name ownPort.
bool OwnPort(snd_seq_t* seq, const snd_seq_addr_t& address, const std::string& ownPort) {
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
    bool own = false;
    if (snd_seq_get_any_client_info(seq, address.client, client) >= 0 &&
        snd_seq_get_any_port_info(seq, address.client, address.port, port) >= 0) {
        const int pid = snd_seq_client_info_get_pid(client);
        // Without a usable process id (0 or less) the port name alone decides; with one, a port of
        // the same name in another process is turned down.
        own = (pid <= 0 || pid == getpid()) && ownPort == snd_seq_port_info_get_name(port);
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    return own;
}

} // namespace

AlsaSubscription::AlsaSubscription() {
    // A failed open leaves seq_ null, which Find and the destructor test before using it.
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) seq_ = nullptr;
}

AlsaSubscription::~AlsaSubscription() {
    if (seq_) snd_seq_close(seq_);
}

bool AlsaSubscription::Find(const std::string& devicePort, const std::string& ownPort) {
    // Cleared first, so a failed search does not leave Holds checking an earlier device.
    found_ = false;
    if (!seq_ || !AlsaPortAddress(devicePort, deviceClient_, devicePort_)) return false;
    const snd_seq_addr_t device{static_cast<unsigned char>(deviceClient_),
                                static_cast<unsigned char>(devicePort_)};
    snd_seq_query_subscribe_t* query = nullptr;
    snd_seq_query_subscribe_malloc(&query);
    snd_seq_query_subscribe_set_root(query, &device);
    // The write list of the device port names the ports that send to it, so each address returned
    // is a possible sender.
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
    snd_seq_query_subscribe_set_index(query, 0);
    // The query fails once the index passes the last subscriber, which ends the loop when no port
    // matched.
    while (!found_ && snd_seq_query_port_subscribers(seq_, query) >= 0) {
        const snd_seq_addr_t* from = snd_seq_query_subscribe_get_addr(query);
        if (OwnPort(seq_, *from, ownPort)) {
            found_ = true;
            ownClient_ = from->client;
            ownPort_ = from->port;
        }
        snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
    }
    snd_seq_query_subscribe_free(query);
    return found_;
}

bool AlsaSubscription::Holds() const {
    // This also keeps a null seq_ from being used, as found_ is set only with an open sequencer.
    if (!found_) return true;
    snd_seq_port_subscribe_t* subscription = nullptr;
    snd_seq_port_subscribe_malloc(&subscription);
    const snd_seq_addr_t own{static_cast<unsigned char>(ownClient_),
                             static_cast<unsigned char>(ownPort_)};
    const snd_seq_addr_t device{static_cast<unsigned char>(deviceClient_),
                                static_cast<unsigned char>(devicePort_)};
    snd_seq_port_subscribe_set_sender(subscription, &own);
    snd_seq_port_subscribe_set_dest(subscription, &device);
    // Sender and destination must both match, so the port's subscriptions to other listeners do
    // not count.
    const bool holds = snd_seq_get_port_subscription(seq_, subscription) == 0;
    snd_seq_port_subscribe_free(subscription);
    return holds;
}

} // namespace rw
