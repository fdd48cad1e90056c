/*
 * Keeps a list of plug-in files in memory and mirrors it in one text file, a line an entry. The
 * constructor reads that file once; from then on the vector is what counts, and an Add rewrites
 * the whole file from it, while Clear empties the one and unlinks the other. Find does not go by
 * the path alone: it takes a fresh stat and matches path and identity together, so an entry whose
 * file has changed since stays in the list but no longer matches.
 */
#include "plugins/PassedOver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <QFile>

#include "filewriter/OwnFiles.h"

namespace rw {

namespace {

constexpr char ListName[] = "plugins-passed-over.txt";
constexpr qint64 MaxListBytes = 1 << 20;

// One line a file: reason, size, change time, device, inode and the path
// percent-encoded (a file name may hold a tab or a line break), separated by tabs.
QByteArray Line(const PassedOverFile& f) {
    return QByteArray(f.reason == PassReason::Hung ? "hung" : "stopped") + '\t' +
           QByteArray::number(f.size) + '\t' + QByteArray::number(f.changedMs) + '\t' +
           QByteArray::number(f.device) + '\t' + QByteArray::number(f.inode) + '\t' +
           f.path.toUtf8().toPercentEncoding() + '\n';
}

// Lines of a list written before the device and inode were kept have four fields.
std::optional<PassedOverFile> FromLine(const QByteArray& line) {
    const QList<QByteArray> parts = line.split('\t');
    // The path is the last field in both forms, and its own tabs are encoded, so the split can't
    // cut it. The empty piece after the final line break comes out as one part and is dropped
    // here.
    if ((parts.size() != 4 && parts.size() != 6) || parts.back().isEmpty()) return std::nullopt;
    PassedOverFile f{QString::fromUtf8(QByteArray::fromPercentEncoding(parts.back())),
                     parts[0] == "hung" ? PassReason::Hung : PassReason::Stopped};
    // The last two start true because a four-field line has no device or inode to parse; those
    // then stay -1.
    bool ok[4] = {false, false, true, true};
    f.size = parts[1].toLongLong(&ok[0]);
    f.changedMs = parts[2].toLongLong(&ok[1]);
    if (parts.size() == 6) {
        f.device = parts[3].toLongLong(&ok[2]);
        f.inode = parts[4].toLongLong(&ok[3]);
    }
    if (!std::ranges::all_of(ok, [](bool b) { return b; })) return std::nullopt;
    return f;
}

} // namespace

PassedOverFile FileAsItIs(const QString& path, PassReason reason) {
    PassedOverFile file{path, reason};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return file;
    file.size = st.st_size;
    // Whole milliseconds, so that a time written and read back compares equal: 12 s and 345678901
    // ns give 12345.
    file.changedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    file.device = qint64(st.st_dev);
    file.inode = qint64(st.st_ino);
    return file;
}

// An entry kept without a device and inode is known by its size and change time alone.
bool SameFile(const PassedOverFile& a, const PassedOverFile& b) {
    // One side without an inode is enough to leave both numbers out of the comparison.
    const bool identityKnown = a.inode >= 0 && b.inode >= 0;
    return a.path == b.path && a.size == b.size && a.changedMs == b.changedMs &&
           (!identityKnown || (a.device == b.device && a.inode == b.inode));
}

PassedOverList::PassedOverList(const QString& dataFolder) : file_(dataFolder + '/' + ListName) {
    const OwnFileRead read = ReadOwnFile(QFile::encodeName(file_).toStdString(), MaxListBytes);
    for (const QByteArray& line : QByteArray::fromStdString(read.bytes).split('\n'))
        if (const std::optional<PassedOverFile> file = FromLine(line)) files_.push_back(*file);
}

const PassedOverFile* PassedOverList::Find(const QString& path) const {
    const PassedOverFile now = FileAsItIs(path);
    const auto it =
        std::ranges::find_if(files_, [&](const PassedOverFile& f) { return SameFile(f, now); });
    // The pointer goes into files_, so it must not be kept across an Add or a Clear.
    return it == files_.end() ? nullptr : &*it;
}

bool PassedOverList::Add(const QString& path, PassReason reason) {
    return Add(FileAsItIs(path, reason));
}

bool PassedOverList::Add(const PassedOverFile& file) {
    std::erase_if(files_, [&](const PassedOverFile& f) { return f.path == file.path; });
    files_.push_back(file);
    return Store();
}

bool PassedOverList::Clear() {
    files_.clear();
    // A list file that was not there counts as cleared. On any other failure the entries are gone
    // from memory but the file stays, so the next launch reads them again.
    return ::unlink(QFile::encodeName(file_).constData()) == 0 || errno == ENOENT;
}

bool PassedOverList::Store() {
    QByteArray bytes;
    for (const PassedOverFile& f : files_) bytes += Line(f);
    return bool(WriteOwnFile(QFile::encodeName(file_).toStdString(), bytes.toStdString()));
}

} // namespace rw
