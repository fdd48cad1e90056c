#include "platform/RegistryStore.h"

#include <QByteArray>
#include <QSettings>
#include <QVariant>

#include "patchdata/Cp1252.h"

namespace rw {

namespace {

constexpr const char* DefaultValueName = "@";

QString KeyPath(std::string_view subKey, std::string_view valueName) {
    QString key = QString::fromUtf8(subKey.data(), qsizetype(subKey.size()));
    key.replace('\\', '/');
    while (key.endsWith('/')) key.chop(1);
    const QString name = valueName.empty()
                             ? QString::fromLatin1(DefaultValueName)
                             : QString::fromUtf8(valueName.data(), qsizetype(valueName.size()));
    return key.isEmpty() ? name : key + '/' + name;
}

bool KeyExists(QSettings& s, std::string_view subKey) {
    return s.contains(KeyPath(subKey, ""));
}

// A byte array with its final 0 byte dropped, as a registry reader does.
QByteArray WithoutFinalNul(QByteArray bytes) {
    if (!bytes.isEmpty() && bytes.back() == '\0') bytes.chop(1);
    return bytes;
}

std::vector<uint8_t> ToVector(const QByteArray& b) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(b.constData()),
                                reinterpret_cast<const uint8_t*>(b.constData()) + b.size());
}

bool Commit(QSettings& s) {
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Store(RegistryStore& store, std::string_view subKey, std::string_view valueName,
           const QVariant& v) {
    QSettings& s = store.Settings();
    if (!s.isWritable() || !KeyExists(s, subKey)) return false;
    s.setValue(KeyPath(subKey, valueName), v);
    return Commit(s);
}

} // namespace

RegistryStore::RegistryStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quillmoor",
                                            "Rigwright")) {}

RegistryStore::RegistryStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

RegistryStore::~RegistryStore() = default;

QString RegistryStore::FileName() const {
    return settings_->fileName();
}

bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      int32_t& value) {
    value = 0;
    const QVariant v = store.Settings().value(KeyPath(subKey, valueName));
    // An INI file gives every number back as text; a byte array is never a number.
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray) return false;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX) return false;
    value = int32_t(n);
    return true;
}

bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::string& value) {
    value.clear();
    const QVariant v = store.Settings().value(KeyPath(subKey, valueName));
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray raw = v.toByteArray();
        if (raw.isEmpty()) return false;
        const QByteArray bytes = WithoutFinalNul(raw);
        value = Cp1252ToUtf8(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       std::size_t(bytes.size())));
        return true;
    }
    if (!v.canConvert<QString>()) return false;
    value = v.toString().toStdString();
    return true;
}

bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::vector<uint8_t>& value) {
    value.clear();
    const QVariant v = store.Settings().value(KeyPath(subKey, valueName));
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray raw = v.toByteArray();
        if (raw.isEmpty()) return false;
        value = ToVector(WithoutFinalNul(raw));
        return true;
    }
    if (!v.canConvert<QString>()) return false;
    value = Utf8ToCp1252(v.toString().toStdString());
    return true;
}

bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      int32_t value) {
    return Store(store, subKey, valueName, QVariant(int(value)));
}

bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::string_view text, bool binary) {
    if (!binary)
        return Store(store, subKey, valueName,
                     QVariant(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    const std::vector<uint8_t> bytes = Utf8ToCp1252(text);
    return SetRegistryValue(store, subKey, valueName, std::span<const uint8_t>(bytes));
}

bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::span<const uint8_t> bytes) {
    QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    raw.append('\0');
    return Store(store, subKey, valueName, QVariant(raw));
}

bool CreateRegistryKey(RegistryStore& store, std::string_view subKey) {
    return CreateRegistryKeys(store, std::span(&subKey, 1));
}

bool CreateRegistryKeys(RegistryStore& store, std::span<const std::string_view> subKeys) {
    QSettings& s = store.Settings();
    bool created = false;
    for (std::string_view subKey : subKeys) {
        if (KeyExists(s, subKey)) continue;
        if (!s.isWritable()) return false;
        s.setValue(KeyPath(subKey, ""), QString());
        created = true;
    }
    return !created || Commit(s);
}

} // namespace rw
