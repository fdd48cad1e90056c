#pragma once
// A start hands over to the program that holds the instance socket and waits for its
// answer. A program that does not answer (still starting, showing a box of its own, or
// stopped) would keep the start waiting with nothing shown: the user is told, and may
// give up.

namespace rw {

// Shows why the start waits until the hand-over's connection fd can be read (true), or
// the user gives up (false).
bool WaitForAnswerTellingTheUser(int fd);

} // namespace rw
