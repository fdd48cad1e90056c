#include "platform/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVariant>

#include "filewriter/OwnFiles.h"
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

// A text value as stored: REG_BINARY bytes (the final 0 dropped) or a text.
struct Stored {
    bool binary = false;
    QByteArray bytes;
    QString text;
};

// None when the value is missing, an empty byte array, or of a kind no text holds.
std::optional<Stored> ReadStored(RegistryStore& store, std::string_view subKey,
                                 std::string_view valueName) {
    const QVariant v = store.Settings().value(KeyPath(subKey, valueName));
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray raw = v.toByteArray();
        if (raw.isEmpty()) return std::nullopt;
        return Stored{true, WithoutFinalNul(raw), {}};
    }
    if (!v.canConvert<QString>()) return std::nullopt;
    return Stored{false, {}, v.toString()};
}

// Text the store writes back as it was read: UTF-8 with no control characters but tabs
// and line ends.
bool ReadsAsWritten(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    return std::ranges::none_of(bytes, [](char c) {
        const auto b = uint8_t(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
    });
}

// bytes in a new private file beside path under the first free name of path.damaged,
// path.damaged2, ...; that name, or empty when none could be made whole.
QString CopyAside(const QString& path, const QByteArray& bytes) {
    for (int n = 1; n < 1000; ++n) {
        const QString name = path + ".damaged" + (n == 1 ? QString() : QString::number(n));
        const int fd = open(QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        const bool whole =
            write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() &&
            fsync(fd) == 0;
        if (close(fd) == 0 && whole) return name;
        unlink(QFile::encodeName(name).constData());
        return {};
    }
    return {};
}

bool Store(RegistryStore& store, std::string_view subKey, std::string_view valueName,
           const QVariant& v) {
    QSettings& s = store.Settings();
    if (!store.ReadyToWrite() || !KeyExists(s, subKey)) return false;
    s.setValue(KeyPath(subKey, valueName), v);
    return store.Commit();
}

constexpr std::size_t MaxFileBytes = 16 << 20;

// The folder of the private copy: below scratchIn, else in the system's temporary folder.
QTemporaryDir ScratchIn(const QString& scratchIn) {
    return scratchIn.isEmpty() ? QTemporaryDir() : QTemporaryDir(scratchIn + "/settings-XXXXXX");
}

} // namespace

QString UsersSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Quillmoor/Rigwright.ini";
}

RegistryStore::RegistryStore(const QString& iniFile, const QString& scratchIn)
    : path_(iniFile), scratch_(ScratchIn(scratchIn)) {
    const OwnFileRead read = ReadOwnFile(QFile::encodeName(path_).toStdString(), MaxFileBytes);
    // A link, FIFO or device is neither read nor written: the store stays empty.
    refused_ = read.fault != OwnFileFault::None && read.fault != OwnFileFault::Missing;
    const QString copy = scratch_.filePath("settings.ini");
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(read.bytes.data(), qint64(read.bytes.size())) != qint64(read.bytes.size()))
        refused_ = true;
    file.close();
    settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    const QByteArray bytes = QByteArray::fromStdString(read.bytes);
    if (settings_->status() == QSettings::FormatError || !ReadsAsWritten(bytes)) damaged_ = bytes;
}

bool RegistryStore::ReadyToWrite() {
    if (refused_ || !scratch_.isValid()) return false;
    const QByteArray path = QFile::encodeName(path_);
    struct stat st {};
    if (lstat(path.constData(), &st) == 0) {
        // Root may write any file: a file its owner may not write is read-only all the
        // same; and a name that became a link or a FIFO is not the file that was read.
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || access(path.constData(), W_OK) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    if (damaged_.isEmpty()) return true;
    damagedCopy_ = CopyAside(path_, damaged_);
    if (damagedCopy_.isEmpty()) return false;
    damaged_.clear();
    return true;
}

bool RegistryStore::Commit() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) return false;
    QFile copy(settings_->fileName());
    if (!copy.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = copy.readAll();
    QDir().mkpath(QFileInfo(path_).path());
    return bool(WriteOwnFile(QFile::encodeName(path_).toStdString(), bytes.toStdString()));
}

RegistryStore::~RegistryStore() = default;

QString RegistryStore::FileName() const {
    return path_;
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
    const std::optional<Stored> v = ReadStored(store, subKey, valueName);
    if (!v) return false;
    value = v->binary
                ? Cp1252ToUtf8(std::span(reinterpret_cast<const uint8_t*>(v->bytes.constData()),
                                         std::size_t(v->bytes.size())))
                : v->text.toStdString();
    return true;
}

bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::vector<uint8_t>& value) {
    value.clear();
    const std::optional<Stored> v = ReadStored(store, subKey, valueName);
    if (!v) return false;
    value = v->binary ? ToVector(v->bytes) : Utf8ToCp1252(v->text.toStdString());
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
        if (!store.ReadyToWrite()) return false;
        s.setValue(KeyPath(subKey, ""), QString());
        created = true;
    }
    return !created || store.Commit();
}

} // namespace rw
