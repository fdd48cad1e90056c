#pragma once
// Mouse-wheel notches of 120 units. The part of a turn short of a notch is kept for the
// next one, so a touchpad's small steps add up to whole notches. A window kind that
// scrolls or steps by notches routes its wheel with RouteWheel.

#include <functional>

class QWidget;

namespace rw {

class WheelNotches {
  public:
    // The notches the turn completes, positive when the wheel turned away from the
    // user, truncated toward zero; the rest waits for the next turn.
    int Add(int delta);

  private:
    int rest_ = 0;
};

// Every wheel turn over window or any of its children (added later too) goes to
// notches instead of the child, Ctrl, Shift or a held button changing nothing: one
// notch is one step everywhere in the window.
void RouteWheel(QWidget& window, std::function<void(int notches)> notches);

} // namespace rw
