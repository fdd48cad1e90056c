#pragma once
// The Web menu's commands reach the web window through these, which the web window
// sets when it is part of the program; without it the items do nothing.

#include <functional>

namespace rw {

struct WebWindowCommands {
    // Web > Open Page: makes the one web window when there is none, shows it and gives
    // it the focus.
    std::function<void()> Open;
    // Web > Disconnect: stops the running transfer and closes the internet session.
    std::function<void()> Disconnect;
};

WebWindowCommands& WebCommands();

} // namespace rw
