#pragma once
// The ALSA sequencer subscription from the program's output port to the device it opened:
// RtMidi's output sends to whatever its port is subscribed to, so once another program
// ends that subscription (aconnect -d, a patchbay) its sends go to the port's other
// listeners, or nowhere, while the device stays listed. Found once the port is open,
// then checked at each send.

#include <string>

struct _snd_seq;

namespace rw {

class AlsaSubscription {
  public:
    AlsaSubscription();
    ~AlsaSubscription();
    AlsaSubscription(const AlsaSubscription&) = delete;
    AlsaSubscription& operator=(const AlsaSubscription&) = delete;

    // Finds the subscription to the device, named as RtMidi names a port ("... c:p"),
    // from this process's port named ownPort; false when there is none, or no sequencer.
    bool Find(const std::string& devicePort, const std::string& ownPort);
    // The subscription found is still there. True when none was found to check.
    bool Holds() const;
    void Forget() { found_ = false; }

  private:
    _snd_seq* seq_ = nullptr;
    bool found_ = false;
    int ownClient_ = 0, ownPort_ = 0, deviceClient_ = 0, devicePort_ = 0;
};

} // namespace rw
