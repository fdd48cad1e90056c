#pragma once
// A temporary plug-in folder holding copies of the test plug-ins under the names a
// test gives them, and the way to a test plug-in's log.

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rw::test {

inline QString BuiltPlugIn(const QString& target) {
    return QString(TEST_PLUGIN_DIR) + "/" + target + ".so";
}

class PlugInFolder {
  public:
    PlugInFolder() : path_(dir_.filePath("Plugins")) { QDir().mkpath(path_); }
    const QString& Path() const { return path_; }
    QString FilePath(const QString& name) const { return path_ + "/" + name; }

    // Copies the built plug-in target under name; returns its path.
    QString Add(const QString& target, const QString& name) {
        const QString to = FilePath(name);
        EXPECT_TRUE(QFile::copy(BuiltPlugIn(target), to)) << target.toStdString();
        return to;
    }
    void AddText(const QString& name, const QByteArray& text) {
        QFile f(FilePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Somewhere outside the folder, for links that lead out of it.
    QString Outside(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString path_;
};

// The factory of the library at path: the one object of it that outlives its runs.
inline QObject* FactoryOf(const QString& path) {
    return QPluginLoader(path).instance();
}

// The calls the plug-in objects of the library at path got, and a fresh start.
inline QStringList TakeLog(const QString& path) {
    QObject* factory = FactoryOf(path);
    if (!factory) return {"no factory"};
    const QStringList log = factory->property("Log").toStringList();
    factory->setProperty("Log", QStringList());
    return log;
}

inline void SetActions(const QString& path, const QStringList& actions) {
    if (QObject* factory = FactoryOf(path)) factory->setProperty("Actions", actions);
}

// What the plug-in does after its run with what the action "later" kept.
inline void SetLaterActions(const QString& path, const QStringList& actions) {
    if (QObject* factory = FactoryOf(path)) factory->setProperty("LaterActions", actions);
}

} // namespace rw::test
