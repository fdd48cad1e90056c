// The start-up yardstick: a bare Qt Widgets main window with a menu bar and a status bar,
// nothing else, built with the program's flags. startup_timing times it the way it times
// the program.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    for (const char* title : {"&File", "&Edit", "&Tools", "&Window", "&Help"})
        window.menuBar()->addMenu(title)->addAction("Item");
    window.statusBar()->showMessage("Ready.");
    window.resize(723, 384);
    window.show();
    return QApplication::exec();
}
