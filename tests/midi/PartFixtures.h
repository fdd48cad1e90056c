#pragma once
// Each part of the transport on the loopback rig, built on the real parts below it as the
// transport builds them, with the unit's ports chosen. A part's tests drive it through its
// own calls.

#include "LoopbackRig.h"
#include "midi/BulkReceive.h"
#include "midi/LiveSender.h"
#include "midi/PatchTransmission.h"
#include "midi/PedalEdit.h"
#include "midi/PortManager.h"
#include "midi/SysExQueue.h"
#include "midi/WireTime.h"

namespace rw {

class PortManagerTest : public LoopbackRig {
  protected:
    PortManagerTest() { ChooseUnitPorts(settings); }

    void Deliver(MidiMessage m) {
        in.Deliver(std::move(m));
        ports.ProcessMidiInput();
    }
    // Delivers a System Exclusive message of that length, filled with fill; all_ holds
    // every one sent so, in order.
    void Send(std::size_t length, uint8_t fill = 0x11) {
        const MidiMessage m = SysEx(length, fill);
        all_.insert(all_.end(), m.begin(), m.end());
        Deliver(m);
    }
    static MidiMessage SysEx(std::size_t length, uint8_t fill = 0x11) {
        MidiMessage m(length, fill);
        m.front() = 0xF0;
        m.back() = 0xF7;
        return m;
    }

    MidiSettings settings;
    PortManager ports{clock, in, out, host, settings};
    std::vector<uint8_t> all_;
};

class SysExQueueTest : public PortManagerTest {
  protected:
    SysExQueue queue{clock, out, host, settings, ports};
};

class LiveSenderTest : public SysExQueueTest {
  protected:
    LiveSender live{clock, settings, ports, queue};
};

class PatchTransmissionTest : public LiveSenderTest {
  protected:
    PatchTransmission patches{settings, ports, queue, live};
};

// A receive open on the chosen input.
class BulkReceiveTest : public PortManagerTest {
  protected:
    void SetUp() override { ASSERT_TRUE(receive.Open()); }
    BulkReceive receive{clock, host, settings, ports};
};

// Pedal edit stands on every other part: the input, the switch messages and the receive
// it leaves running.
class PedalEditTest : public PatchTransmissionTest {
  protected:
    BulkReceive receive{clock, host, settings, ports};
    PedalEdit pedal{clock, host, settings, ports, receive, patches};
};

// The sending parts of their own, on the given clock, ports and host, with a copy of the
// given settings.
struct SendingParts {
    SendingParts(IScheduler& s, IMidiIn& in, IMidiOut& out, IMidiHost& host,
                 const MidiSettings& like)
        : settings(like), ports(s, in, out, host, settings), queue(s, out, host, settings, ports),
          live(s, settings, ports, queue), patches(settings, ports, queue, live) {}
    MidiSettings settings;
    PortManager ports;
    SysExQueue queue;
    LiveSender live;
    PatchTransmission patches;
};

// Sending parts on a fresh clock and output with the given devices and settings.
struct FreshSender {
    ManualScheduler s;
    LoopbackMidiOut o;
    SendingParts p;
    FreshSender(IMidiIn& in, const LoopbackMidiOut& like, IMidiHost& host,
                const MidiSettings& settings)
        : p(s, in, o, host, settings) {
        o.devices = like.devices;
    }
};

// Each message left no sooner than TxRate after the one before and no sooner than the
// one before had had its wire time.
inline void ExpectPaced(const std::vector<MidiMessage>& sent, const std::vector<int64_t>& atUs,
                        int rate) {
    for (std::size_t i = 1; i < sent.size(); ++i) {
        const int64_t gap = atUs[i] - atUs[i - 1];
        EXPECT_GE(gap, WireTimeUs(sent[i - 1].size())) << i;
        EXPECT_GE(gap, rate * 1000) << i;
    }
}

} // namespace rw
