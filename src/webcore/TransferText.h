#pragma once
// The texts a transfer shows: its connection steps, its progress and the time since
// the first navigation.

#include <cstdint>
#include <string>

namespace rw {

// The connection steps a transfer reports, by their program-wide numbers.
enum TransferStep : int {
    StepResolving = 10,
    StepResolved = 11,
    StepConnecting = 20,
    StepConnected = 21,
    StepSending = 30,
    StepReplyReceived = 41,
    StepClosing = 50,
    StepClosed = 51,
    StepComplete = 100,
    StepRedirect = 110,
};

// The status-line text of a step; empty for a number that is none of them.
std::string StepText(int step);

// "16 of 2,048 bytes" when the length is known (total above 0), "1,024 bytes" when not.
std::string ProgressText(uint64_t received, int64_t total);

// The fraction received of the total, -1 when no total is known.
double ProgressFraction(uint64_t received, int64_t total);

// The whole percentage a fraction shows (rounded half up); it may pass 100.
int ProgressPercent(double fraction);

// "0h 3m 5s": whole hours (not wrapped), minutes and seconds, no leading zeros.
std::string ClockText(int64_t elapsedMs);

} // namespace rw
