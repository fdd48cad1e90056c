#pragma once
// A GT unit on the far end of a MIDI cable, for tests: it checks every data-set message
// it is sent (maker, device, model byte, command, 7-bit bytes, checksum), keeps its
// address space (edit buffer, temporary patch, user slots, system areas) and produces a
// bulk dump and pedal control changes.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "midi/MidiPorts.h"
#include "patchdata/cPatch.h"

namespace rw {

class SimulatedUnit {
  public:
    explicit SimulatedUnit(int model, uint8_t deviceId = 0) : model_(model), deviceId_(deviceId) {}

    // Takes one message; false, and counted as rejected, unless it is a well-formed
    // data-set message for this unit.
    bool Receive(std::span<const uint8_t> message);
    int Accepted() const { return accepted_; }
    int Rejected() const { return rejected_; }

    // A byte of the address space; -1 where nothing was written.
    int At(uint32_t address) const;
    // The patch bytes held at a base address, laid out as the record's (unwritten 0).
    cPatch::Bytes PatchAt(uint32_t base) const;

    // Puts a patch into a slot (block by block) or bytes into an area, as the unit's own
    // memory; the bulk dump sends them in the order they were stored.
    void StorePatch(uint32_t base, const cPatch& patch);
    void StoreArea(uint32_t address, std::span<const uint8_t> bytes);

    struct Timed {
        int64_t atUs; // from the start of the dump
        MidiMessage message;
    };
    // The dump at wire speed; with a gap, bursts of about burstBytes separated by gapUs.
    std::vector<Timed> BulkDump(int64_t gapUs = 0, std::size_t burstBytes = 0) const;

    // A control change on the first channel (status B0h), or on another one.
    static MidiMessage ControlChange(uint8_t controller, uint8_t value, int channel = 0);

    // Address arithmetic of the unit: 7 bits a byte, carried upwards.
    static uint32_t Advance(uint32_t address, int by);

  private:
    void Write(uint32_t address, std::span<const uint8_t> bytes);

    int model_;
    uint8_t deviceId_;
    std::map<uint32_t, uint8_t> memory_;
    std::vector<MidiMessage> dump_;
    int accepted_ = 0;
    int rejected_ = 0;
};

} // namespace rw
