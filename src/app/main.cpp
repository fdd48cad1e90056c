// Rigwright: start-up, then the event loop until the main window has closed.

#include <QApplication>

#include "archive/ZipForm.h"
#include "editor/SyxFormOwner.h"
#include "librarian/SyxFormMaker.h"
#include "mididialogs/MidiDialogsInstall.h"
#include "platform/NameBytes.h"
#include "plugins/InstallPlugIns.h"
#include "shell/MDI.h"
#include "shell/SaveSetup.h"
#include "shell/Startup.h"
#include "web/WebWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quillmoor");
    QApplication::setApplicationName("Rigwright");
    // A save past the file size limit says so instead of ending the program.
    rw::PrepareSaves();

    // Patch sets open in librarian windows of the main window.
    rw::InstallSyxForms();
    // Web > Open Page and Disconnect reach the web window.
    rw::InstallWebWindow();
    // Start-up finds the plug-ins and puts them on the Tools menu.
    rw::InstallPlugIns();
    // The MIDI commands open their dialogs.
    rw::InstallMidiDialogs();
    // Archives open in archive windows.
    rw::InstallZipForms();

    rw::StartupOptions options;
    // File names come as the bytes they are, which the application's arguments may not keep.
    for (int i = 1; i < argc; ++i) options.arguments << rw::NameFromBytes(argv[i]);
    options.makeEditor = [](rw::MDI& mdi, const auto& status) { rw::MakeEditForm(mdi, status); };
    rw::Program program;
    switch (rw::Main(options, program)) {
    case rw::StartupResult::Running:
        return QApplication::exec();
    case rw::StartupResult::HandedOver:
        return 0;
    case rw::StartupResult::Failed:
        break;
    }
    return 1;
}
