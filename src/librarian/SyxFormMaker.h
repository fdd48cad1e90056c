#pragma once
// Makes the .syx code path of document opening end in a librarian window.

class QMdiArea;

namespace rw {

class MidiTransport;

// From now on a patch set opens in a librarian window in area, sending to midi; with
// no area given, in the main window's area with its MIDI ports.
void InstallSyxForms(QMdiArea* area = nullptr, MidiTransport* midi = nullptr);

} // namespace rw
