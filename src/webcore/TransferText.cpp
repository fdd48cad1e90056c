/*
 * Turns the numbers of a transfer into display text, each function working from its arguments
 * alone. A total of zero or less means that the length is unknown.
 */
#include "webcore/TransferText.h"

#include "patchdata/DigitGroups.h"

#include <cmath>

namespace rw {

std::string StepText(int step) {
    switch (step) {
    case StepResolving:
        return "Finding website...";
    case StepResolved:
        return "Website found";
    case StepConnecting:
        return "Connecting...";
    case StepConnected:
        return "Connected";
    case StepSending:
        return "Requesting data";
    case StepReplyReceived:
        return "Reply received";
    case StepClosing:
        return "Closing connection";
    case StepClosed:
        return "Connection closed";
    case StepComplete:
        return "Request complete";
    case StepRedirect:
        return "Redirecting";
    default:
        return {};
    }
}

std::string ProgressText(uint64_t received, int64_t total) {
    if (total > 0)
        return GroupedDigits(received) + " of " + GroupedDigits(uint64_t(total)) + " bytes";
    return GroupedDigits(received) + " bytes";
}

double ProgressFraction(uint64_t received, int64_t total) {
    return total > 0 ? double(received) / double(total) : -1.0;
}

int ProgressPercent(double fraction) {
    // 0.125 gives 12.5 + 0.5 and so 13; the -1 of an unknown total would give -100.
    return int(std::floor(fraction * 100.0 + 0.5));
}

std::string ClockText(int64_t elapsedMs) {
    // A negative time, as after a clock set back, counts as zero.
    const int64_t seconds = elapsedMs < 0 ? 0 : elapsedMs / 1000;
    // 3,785,000 ms are 3785 seconds: 1 hour, 63 % 60 = 3 minutes and 5 seconds.
    return std::to_string(seconds / 3600) + "h " + std::to_string(seconds / 60 % 60) + "m " +
           std::to_string(seconds % 60) + "s";
}

} // namespace rw
