#pragma once
// Makes the main window's MIDI commands open the MIDI dialogs.

class QWidget;

namespace rw {

class MidiTransport;
class RegistryStore;

// From now on File > Load shows the bulk receive dialog, Tools > Connections the
// connections dialog and a librarian window's TransmitFile the bulk send dialog, and
// the transport's reports reach them. With nothing given they work on the main
// window's transport and settings store, owned by the main window.
void InstallMidiDialogs(MidiTransport* midi = nullptr, RegistryStore* store = nullptr,
                        QWidget* owner = nullptr);

// The open bulk receive dialog, or none.
class BulkDumpForm;
BulkDumpForm* BulkDumpDialog();

} // namespace rw
