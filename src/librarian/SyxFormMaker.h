#pragma once
// Makes the .syx code path of document opening end in a librarian window, and opens
// the windows of their own that patches a window has no cell for go to.

#include <QString>

class QMdiArea;

namespace rw {

class MidiTransport;
class PatchSet;
class SyxForm;

// From now on a patch set opens in a librarian window in area, sending to midi; with
// no area given, in the main window's area with its MIDI ports.
void InstallSyxForms(QMdiArea* area = nullptr, MidiTransport* midi = nullptr);

// A window for a set made in the program, where sets open; none while they open
// nowhere.
SyxForm* OpenSetWindow(const QString& key, PatchSet&& set);

} // namespace rw
