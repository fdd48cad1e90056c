// A Qt plug-in of another program's interface: its metadata is read, it is never
// loaded, so its constructor leaves no mark.

#include <cstdlib>

#include <QObject>
#include <QtPlugin>

__attribute__((constructor)) static void Loaded() {
    setenv("RIGWRIGHT_TEST_LIBRARY_LOADED", "another program's plug-in", 1);
}

namespace {

class OtherRoot : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.SomethingElse/1")
};

} // namespace

#include "OtherPlugIn.moc"
