// A plug-in for the host's tests. What it answers is fixed when it is built; what its
// Setup does is a list of actions the test puts on the factory ("Actions"), and every
// call it gets is written to the factory's "Log", which outlives the plug-in objects.
// The action "later" keeps the owner and the callback object, as a plug-in with a timer
// of its own would, and does the factory's "LaterActions" with them once the run is
// over, logging "later done".

#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include <QStringList>
#include <QTimer>

#include "plugins/PlugInApi.h"

namespace {

void Log(QObject* factory, const QString& line) {
    QStringList log = factory->property("Log").toStringList();
    log.append(line);
    factory->setProperty("Log", log);
}

// What the actions do through the owner and the callback object of a run.
class Actions {
  public:
    Actions(QObject* factory, rw::IPlugInOwner* owner, rw::IPlugInInterface* host)
        : factory_(factory), owner_(owner), host_(host) {}

    // "data i b" writes byte i of the selected patch, "read i" logs it, "setsys i b" and
    // "getsys i" the set's system data, "sys i b" and "sysread i" the scratch area,
    // "send addr value model", "sendex addr hexbytes model", "sendsize addr count
    // model" (that many bytes of 01h), "gtedit on|off model", "selected" (logs the
    // selected patch found the way the header says) and "throw". Each write logs its
    // answer as "<action>: ok" or "<action>: refused". And floods: "sendmany addr count
    // model" sends count values, each to the next address (the low two address bytes
    // counting up), "sendexmany addr count size model" count messages of size bytes;
    // each logs how many were taken, "sendmany: 240 taken".
    void Do(const QString& action) const {
        const QStringList a = action.split(' ');
        if (a[0] == "data") Answer(action, owner_->SetData(Number(a[1]), -1, Number(a[2])));
        if (a[0] == "read") Log(QString("read %1 = %2").arg(a[1]).arg(owner_->Data(Number(a[1]))));
        if (a[0] == "setsys") Answer(action, owner_->SetSysData(Number(a[1]), Number(a[2])));
        if (a[0] == "getsys")
            Log(QString("getsys %1 = %2").arg(a[1]).arg(owner_->SysData(Number(a[1]))));
        if (a[0] == "sys") Answer(action, host_->SetSysData(Number(a[1]), Number(a[2])));
        if (a[0] == "sysread")
            Log(QString("sysread %1 = %2").arg(a[1]).arg(host_->SysData(Number(a[1]))));
        if (a[0] == "send")
            Answer(action, host_->MIDISend(Address(a[1]), qint16(Number(a[2])), Number(a[3])));
        if (a[0] == "sendex")
            Answer(action, host_->MIDISendEx(Address(a[1]), QByteArray::fromHex(a[2].toLatin1()),
                                             Number(a[3])));
        if (a[0] == "sendsize")
            Answer(a[0],
                   host_->MIDISendEx(Address(a[1]), QByteArray(Number(a[2]), 0x01), Number(a[3])));
        if (a[0] == "sendmany") {
            int taken = 0;
            for (int i = 0; i < Number(a[2]); ++i)
                taken += host_->MIDISend(Address(a[1]) + ((i << 1) & 0x7F00) + (i & 0x7F),
                                         qint16(i & 0x7F), Number(a[3]));
            Log(QString("sendmany: %1 taken").arg(taken));
        }
        if (a[0] == "sendexmany") {
            int taken = 0;
            const QByteArray data(Number(a[3]), 0x01);
            for (int i = 0; i < Number(a[2]); ++i)
                taken += host_->MIDISendEx(Address(a[1]), data, Number(a[4]));
            Log(QString("sendexmany: %1 taken").arg(taken));
        }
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
        if (a[0] == "throw") throw std::runtime_error("the plug-in failed");
    }

  private:
    static int Number(const QString& s) { return s.toInt(nullptr, 0); }
    static quint32 Address(const QString& s) { return s.toUInt(nullptr, 0); }
    void Log(const QString& line) const { ::Log(factory_, line); }
    void Answer(const QString& action, bool ok) const { Log(action + (ok ? ": ok" : ": refused")); }

    QObject* factory_;
    rw::IPlugInOwner* owner_;
    rw::IPlugInInterface* host_;
};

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
#ifdef TEST_CRASHES
        raise(SIGSEGV);
#endif
#ifdef TEST_HANGS
        for (;;) pause();
#endif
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
#ifdef TEST_THROWS
        throw std::runtime_error("the plug-in failed");
#endif
        const Actions actions(factory_, owner_, host_);
        for (const QString& action : factory_->property("Actions").toStringList()) {
            if (action == "signal") emit SetupRunning();
            if (action == "later") KeepForLater();
            actions.Do(action);
        }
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
        ::Log(factory_, line);
    }
    // The factory outlives this object, and so does its timer.
    void KeepForLater() {
        QTimer::singleShot(100, factory_, [f = factory_, o = owner_, h = host_] {
            const Actions actions(f, o, h);
            for (const QString& action : f->property("LaterActions").toStringList())
                actions.Do(action);
            ::Log(f, "later done");
        });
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
