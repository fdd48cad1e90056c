// A plug-in for the host's tests. What it answers is fixed when it is built; what its
// Setup does is a list of actions the test puts on the factory ("Actions"), and every
// call it gets is written to the factory's "Log", which outlives the plug-in objects.

#include <stdexcept>

#include <QStringList>

#include "plugins/PlugInApi.h"

namespace {

class TestFactory;

class TestPlugIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Compatibility READ Compatibility)
#ifdef TEST_MENU_ENTRY
    Q_PROPERTY(QString MenuEntry READ MenuEntry)
#endif
#ifdef TEST_ABOUT
    Q_PROPERTY(QString About READ About)
#endif
#ifdef TEST_VERSION
    Q_PROPERTY(QString Version READ Version)
#endif
  public:
    explicit TestPlugIn(QObject* factory) : factory_(factory) {
        Log("created");
    }
    ~TestPlugIn() override {
        Log("deleted");
    }

    int Compatibility() const {
        return TEST_COMPATIBILITY;
    }
#ifdef TEST_MENU_ENTRY
    QString MenuEntry() const {
        return TEST_MENU_ENTRY;
    }
#endif
#ifdef TEST_ABOUT
    QString About() const {
        return TEST_ABOUT;
    }
#endif
#ifdef TEST_VERSION
    QString Version() const {
        return TEST_VERSION;
    }
#endif

    Q_INVOKABLE void Owner(QObject* owner) {
        owner_ = qobject_cast<rw::IPlugInOwner*>(owner);
        Log(owner_ ? "Owner" : "Owner without the owner interface");
    }
    Q_INVOKABLE void Interface(QObject* host) {
        host_ = qobject_cast<rw::IPlugInInterface*>(host);
        Log(host_ ? "Interface" : "Interface without the callback interface");
    }
    Q_INVOKABLE void Center(double x, double y) {
        Log(QString("Center %1 %2").arg(x).arg(y));
    }
    Q_INVOKABLE void Title(const QString& title) {
        Log("Title " + title);
    }
    Q_INVOKABLE void Setup() {
        Log("Setup");
#ifdef TEST_SETUP_THROWS
        throw std::runtime_error("the plug-in failed");
#endif
        for (const QString& action : factory_->property("Actions").toStringList()) Do(action);
    }
    Q_INVOKABLE void Quit() {
        Log("Quit");
    }
    Q_INVOKABLE void EditForwards() {
        Log("EditForwards");
    }
    Q_INVOKABLE void EditBackwards() {
        Log("EditBackwards");
    }
    Q_INVOKABLE void EditValue(int value) {
        Log(QString("EditValue %1").arg(value));
    }

  signals:
    // Setup is under way: the test acts as the user would while the plug-in's window is up.
    void SetupRunning();

  private:
    void Log(const QString& line) {
        QStringList log = factory_->property("Log").toStringList();
        log.append(line);
        factory_->setProperty("Log", log);
    }
    static int Number(const QString& s) {
        return s.toInt(nullptr, 0);
    }

    // "data i b" writes byte i of the selected patch, "read i" logs it, "sys i b" and
    // "sysread i" the scratch area, "send addr value model", "sendex addr hexbytes
    // model", "gtedit on|off model", "selected" (logs the selected patch found the way the
    // header says), "signal" and "throw".
    void Do(const QString& action) {
        const QStringList a = action.split(' ');
        if (a[0] == "data") owner_->SetData(Number(a[1]), -1, Number(a[2]));
        if (a[0] == "read") Log(QString("read %1 = %2").arg(a[1]).arg(owner_->Data(Number(a[1]))));
        if (a[0] == "sys") host_->SetSysData(Number(a[1]), Number(a[2]));
        if (a[0] == "sysread")
            Log(QString("sysread %1 = %2").arg(a[1]).arg(host_->SysData(Number(a[1]))));
        if (a[0] == "send")
            host_->MIDISend(quint32(Number(a[1])), qint16(Number(a[2])), Number(a[3]));
        if (a[0] == "sendex")
            host_->MIDISendEx(quint32(Number(a[1])), QByteArray::fromHex(a[2].toLatin1()),
                              Number(a[3]));
        if (a[0] == "gtedit") {
            QByteArray patch(394, 0);
            const bool on = host_->SetGTEdit(a[1] == "on", patch, Number(a[2]));
            Log(QString("gtedit %1").arg(on ? "on" : "off"));
        }
        if (a[0] == "selected") {
            const int number = owner_->PatchNumber();
            const QByteArray patch = owner_->OnePatch(rw::SelectedPatchIndex(number));
            Log(QString("selected %1 of %2: byte 20 = %3")
                    .arg(rw::SelectedPatchIndex(number))
                    .arg(rw::PatchCount(number))
                    .arg(patch.size() > 20 ? int(uint8_t(patch[20])) : -1));
        }
        if (a[0] == "signal") emit SetupRunning();
        if (a[0] == "throw") throw std::runtime_error("the plug-in failed");
    }

    QObject* factory_;
    rw::IPlugInOwner* owner_ = nullptr;
    rw::IPlugInInterface* host_ = nullptr;
};

class TestFactory : public QObject, public rw::IPlugInFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RIGWRIGHT_PLUGIN_FACTORY_IID)
    Q_INTERFACES(rw::IPlugInFactory)
  public:
    QObject* Create() override {
        auto* plugIn = new TestPlugIn(this);
        // The test reaches a running plug-in's signal through the factory's.
        connect(plugIn, &TestPlugIn::SetupRunning, this, &TestFactory::SetupRunning);
        return plugIn;
    }
  signals:
    void SetupRunning();
};

} // namespace

#include "TestPlugIn.moc"
