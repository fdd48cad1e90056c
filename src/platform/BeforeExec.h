#pragma once
// What has to be done before this process's image is replaced by the program started
// afresh: the exec ends the threads and closes the descriptors, but tells no one. A JACK
// client that vanishes so is left on its server, which, running its clients in turn,
// waits on it and holds up every other client, the new launch's among them. So each
// JACK client's owner adds the closing of its client here, and the restart runs them on
// its own thread while the main thread is held elsewhere (in a plug-in that hangs).

#include <functional>

namespace rw {

// owner's close, run once by RunBeforeExec unless owner is removed first. Any thread.
void AddBeforeExec(const void* owner, std::function<void()> close);
void RemoveBeforeExec(const void* owner);
// Each close in turn on the calling thread, then none. An owner removed meanwhile waits
// until they have all run, so none is run on an owner that is gone.
void RunBeforeExec();

} // namespace rw
