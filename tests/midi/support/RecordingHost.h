#pragma once
// An IMidiHost that records what the transport tells it, with a pedal target that
// records its calls, for tests.

#include <functional>
#include <string>
#include <vector>

#include "midi/MidiHost.h"

namespace rw {

class RecordingPedalTarget : public IPedalTarget {
  public:
    std::vector<std::string> calls; // "forwards", "backwards", "value 30"
    void EditForwards() override { calls.push_back("forwards"); }
    void EditBackwards() override { calls.push_back("backwards"); }
    void EditValue(uint8_t value) override { calls.push_back("value " + std::to_string(value)); }
};

class RecordingHost : public IMidiHost {
  public:
    std::string panel1, panel2;
    std::vector<uint32_t> bulkStatus;
    int dialogCloses = 0;
    int overflows = 0;
    std::vector<std::string> told; // "overflow" and "document", in the order they came
    int queueEmpties = 0;
    // "out Unit Out", "in Unit In"; "cut out Unit Out" for a connection cut, "stopped in
    // Unit In" where the MIDI system stopped.
    std::vector<std::string> lost;
    std::vector<std::string> wontOpen; // the same, for a port that did not open
    // Each start-up report of chosen ports that are missing: "in Unit In, out Unit Out",
    // or "none" for no MIDI port at all.
    std::vector<std::string> missing;
    std::vector<std::string> opened;  // "in" or "out", each time a port has opened
    std::vector<std::string> back;    // "in" or "out", each time a missing port is back
    std::vector<std::size_t> tooLong; // the length of each message refused as too long
    bool behind = false;              // as the transport last told it
    std::function<void()> onLost;
    std::function<void()> onQueueEmpty;
    IPedalTarget* target = nullptr;
    bool bufferBusyElsewhere = false; // another owner holds the shared buffer
    bool ownedByMidi = false;
    std::vector<std::vector<uint8_t>> documents;

    void StatusPanel(int panel, std::string_view text) override {
        (panel == 1 ? panel1 : panel2) = std::string(text);
    }
    void MidiPortOpened(bool output) override { opened.push_back(output ? "out" : "in"); }
    void BulkRxStatus(uint32_t bytes) override { bulkStatus.push_back(bytes); }
    void CloseBulkDumpDialog() override { ++dialogCloses; }
    void BulkRxOverflow(std::size_t) override {
        ++overflows;
        told.push_back("overflow");
    }
    void QueueEmpty() override {
        ++queueEmpties;
        if (onQueueEmpty) onQueueEmpty();
    }
    void MidiPortLost(bool output, std::string_view name, PortLoss why) override {
        const char* how = why == PortLoss::Connection ? "cut "
                          : why == PortLoss::System   ? "stopped "
                                                      : "";
        lost.push_back(how + std::string(output ? "out " : "in ") + std::string(name));
        if (onLost) onLost();
    }
    void MidiPortBack(bool output) override { back.push_back(output ? "out" : "in"); }
    void MidiOutputStalled(std::string_view name) override {
        lost.push_back("stalled " + std::string(name));
    }
    void MidiPortWontOpen(bool output, std::string_view name) override {
        wontOpen.push_back((output ? "out " : "in ") + std::string(name));
    }
    void MidiMessageTooLong(std::size_t bytes, std::size_t) override { tooLong.push_back(bytes); }
    void EditBufferBehind(bool b) override { behind = b; }
    void MidiPortsMissing(std::string_view input, std::string_view output) override {
        std::string said;
        if (!input.empty()) said = "in " + std::string(input);
        if (!output.empty()) said += (said.empty() ? "out " : ", out ") + std::string(output);
        missing.push_back(said);
    }
    void NoMidiPorts() override { missing.push_back("none"); }
    IPedalTarget* PedalTarget() override { return target; }
    bool TakeFileBuffer() override {
        if (bufferBusyElsewhere) return false;
        ownedByMidi = true;
        return true;
    }
    void ReleaseFileBuffer() override { ownedByMidi = false; }
    void OpenReceivedDump(std::vector<uint8_t> bytes) override {
        ownedByMidi = false;
        documents.push_back(std::move(bytes));
        told.push_back("document");
    }
};

} // namespace rw
