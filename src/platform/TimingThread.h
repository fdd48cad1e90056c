#pragma once
// For the threads that keep MIDI time: they sleep until a deadline and must wake on it,
// also when every core is busy with other work.

namespace rw {

// Makes the calling thread's sleeps end on time: no timer slack, and a real-time
// scheduling class where the system grants one (a thread that may then run before every
// ordinary one, so it must only sleep or wait briefly). Without the right to it the
// thread goes on at its ordinary priority.
void MakeTimingThread();

} // namespace rw
