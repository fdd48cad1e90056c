#pragma once
// Makes start-up find the plug-ins: the host is made on the main window, with its MIDI
// ports, when start-up reaches plug-in discovery, and lives as long as that window.

namespace rw {

void InstallPlugIns();

} // namespace rw
