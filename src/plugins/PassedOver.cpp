#include "plugins/PassedOver.h"

#include <algorithm>
#include <optional>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "patchdata/WriteErrorTexts.h"

namespace rw {

namespace {

constexpr char ListName[] = "plugins-passed-over.txt";
constexpr qint64 MaxListBytes = 1 << 20;

PassedOverFile AsItIs(const QString& path, PassReason reason) {
    const QFileInfo info(path);
    return {path, reason, info.exists() ? info.size() : -1,
            info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1};
}

bool SameFile(const PassedOverFile& a, const PassedOverFile& b) {
    return a.path == b.path && a.size == b.size && a.changedMs == b.changedMs;
}

// One line a file: reason, size, change time and the path percent-encoded (a file name
// may hold a tab or a line break), separated by tabs.
QByteArray Line(const PassedOverFile& f) {
    return QByteArray(f.reason == PassReason::Hung ? "hung" : "stopped") + '\t' +
           QByteArray::number(f.size) + '\t' + QByteArray::number(f.changedMs) + '\t' +
           f.path.toUtf8().toPercentEncoding() + '\n';
}

std::optional<PassedOverFile> FromLine(const QByteArray& line) {
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() != 4 || parts[3].isEmpty()) return std::nullopt;
    bool sizeOk = false, timeOk = false;
    PassedOverFile f{QString::fromUtf8(QByteArray::fromPercentEncoding(parts[3])),
                     parts[0] == "hung" ? PassReason::Hung : PassReason::Stopped,
                     parts[1].toLongLong(&sizeOk), parts[2].toLongLong(&timeOk)};
    if (!sizeOk || !timeOk) return std::nullopt;
    return f;
}

} // namespace

PassedOverList::PassedOverList(const QString& dataFolder) : file_(dataFolder + '/' + ListName) {
    QFile f(file_);
    if (!QFileInfo(file_).isFile() || !f.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : f.read(MaxListBytes).split('\n'))
        if (const std::optional<PassedOverFile> file = FromLine(line)) files_.push_back(*file);
}

const PassedOverFile* PassedOverList::Find(const QString& path) const {
    const PassedOverFile now = AsItIs(path, PassReason::Stopped);
    const auto it =
        std::ranges::find_if(files_, [&](const PassedOverFile& f) { return SameFile(f, now); });
    return it == files_.end() ? nullptr : &*it;
}

bool PassedOverList::Add(const QString& path, PassReason reason) {
    const PassedOverFile file = AsItIs(path, reason);
    std::erase_if(files_, [&](const PassedOverFile& f) { return f.path == path; });
    files_.push_back(file);
    return Store();
}

bool PassedOverList::Clear() {
    files_.clear();
    return !QFileInfo::exists(file_) || QFile::remove(file_);
}

bool PassedOverList::Store() {
    QByteArray bytes;
    for (const PassedOverFile& f : files_) bytes += Line(f);
    std::string error;
    return WriteFileSafely(
        file_.toStdString(),
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
        error);
}

} // namespace rw
