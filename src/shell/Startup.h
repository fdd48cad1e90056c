#pragma once
// Start-up: either hands the command line to the instance already running and ends, or
// brings the program up in its fixed order and leaves the main window showing.

#include <functional>
#include <memory>

#include <QSize>
#include <QString>
#include <QStringList>

namespace rw {

class MDI;
class RegistryStore;

struct StartupOptions {
    QStringList arguments; // the program's arguments, without its own name
    QString programFolder; // "" : the folder of the executable
    QString dataFolder;    // "" : the user's data folder
    QString settingsFile;  // "" : the user's settings store
    QString instanceName;  // "" : the user's instance socket
    // Makes the hidden editor window; status shows each of its steps on the splash.
    std::function<void(MDI&, const std::function<void(const QString&)>& status)> makeEditor;
    // Called once the main window is shown, and with each status text as its step
    // begins (start-up timing).
    std::function<void(MDI&)> shown;
    std::function<void(const QString&)> status;
};

enum class StartupResult { Running, HandedOver, Failed };

// What a running program holds until its event loop ends.
struct Program {
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mainWindow;
    Program();
    ~Program();
    Program(Program&&) noexcept;
    Program& operator=(Program&&) noexcept;
};

// The files a start names: each argument is one, whole, as the platform split them (a
// path with blanks comes as one argument); an empty argument names none.
QStringList FileArguments(const QStringList& arguments);

// The main window's size that shows a set window of the largest kind (a GT-6 set,
// 11970 x 4950 twips inside its frame) whole in its workspace, beside the vertical
// scroll bar that shows once a second set is cascaded below it: the first-run size,
// where the screen holds it.
QSize ShowsLargestSetWindow(MDI& window);

StartupResult Main(const StartupOptions& options, Program& program);

} // namespace rw
