#include "platform/TimingThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace rw {

void MakeTimingThread() {
    // The default timer slack lets a sleep end 50 us late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // Low among real-time priorities: above ordinary threads, below an audio server's.
    sched_param param{};
    param.sched_priority = 5;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

} // namespace rw
