#include "plugins/StartupCheck.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <QFile>

#include "filewriter/OwnFiles.h"
#include "platform/BeforeExec.h"

namespace rw {

namespace {

constexpr char MarkName[] = "plugin-check.mark";
constexpr char HungWord[] = "hung";
constexpr char StoppedWord[] = "stopped";

// The mark: the plug-in's path (percent-encoded, as a file name may hold a line break),
// on a second line "hung" when the watchdog wrote it, and on a third the file's size,
// change time, device and inode as it was asked.
QByteArray MarkText(const PassedOverFile& file) {
    return file.path.toUtf8().toPercentEncoding() + '\n' +
           (file.reason == PassReason::Hung ? HungWord : StoppedWord) + '\n' +
           QByteArray::number(file.size) + ' ' + QByteArray::number(file.changedMs) + ' ' +
           QByteArray::number(file.device) + ' ' + QByteArray::number(file.inode) + '\n';
}

std::optional<PassedOverFile> ReadMark(const QString& mark) {
    // Through a link, the first line of any file could be shown as a plug-in's name.
    const OwnFileRead read = ReadOwnFile(QFile::encodeName(mark).toStdString(), 64 * 1024);
    if (read.fault != OwnFileFault::None) return std::nullopt;
    const QList<QByteArray> lines = QByteArray::fromStdString(read.bytes).split('\n');
    if (lines.isEmpty() || lines[0].isEmpty()) return std::nullopt;
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[0]));
    const PassReason reason =
        lines.size() > 1 && lines[1] == HungWord ? PassReason::Hung : PassReason::Stopped;
    const QList<QByteArray> identity = lines.size() > 2 ? lines[2].split(' ') : QList<QByteArray>();
    // A mark without the identity is of the file there now.
    if (identity.size() != 4) return FileAsItIs(path, reason);
    PassedOverFile file{path, reason};
    qint64* fields[] = {&file.size, &file.changedMs, &file.device, &file.inode};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        *fields[i] = identity[i].toLongLong(&ok);
        if (!ok) return FileAsItIs(path, reason);
    }
    return file;
}

} // namespace

StartupCheck::StartupCheck(const QString& dataFolder, PassedOverList& list,
                           std::chrono::milliseconds limit, Restart restart)
    : mark_(dataFolder + '/' + MarkName), limit_(limit),
      restart_(restart ? std::move(restart) : Restart(StartProgramAfresh)) {
    if (const std::optional<PassedOverFile> left = ReadMark(mark_)) {
        list.Add(*left);
        found_ = left;
    }
    QFile::remove(mark_);
    watchdog_ = std::thread([this] { Watch(); });
}

StartupCheck::~StartupCheck() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    watchdog_.join();
}

void StartupCheck::Begin(const QString& path) {
    const PassedOverFile file = FileAsItIs(path);
    WriteMark(file);
    {
        const std::lock_guard lock(mutex_);
        asking_ = file;
        since_ = std::chrono::steady_clock::now();
    }
    changed_.notify_all();
}

void StartupCheck::End() {
    {
        const std::lock_guard lock(mutex_);
        asking_.reset();
    }
    changed_.notify_all();
    QFile::remove(mark_);
}

void StartupCheck::Watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
        if (!asking_) {
            changed_.wait(lock);
            continue;
        }
        const auto deadline = since_ + limit_;
        if (std::chrono::steady_clock::now() < deadline) {
            changed_.wait_until(lock, deadline);
            continue;
        }
        // The main thread is inside the plug-in and stays there: the lock is never given
        // back, so no End can race the restart.
        asking_->reason = PassReason::Hung;
        WriteMark(*asking_);
        restart_();
        return;
    }
}

void StartupCheck::WriteMark(const PassedOverFile& file) const {
    // Plain writes, no flush to disk: the mark has to outlive this process, not the
    // machine, and start-up writes one for every plug-in.
    const QByteArray text = MarkText(file);
    // A mark that can't be written only loses the pass-over.
    (void)WriteOwnFile(QFile::encodeName(mark_).toStdString(), text.toStdString(),
                       OwnFileFlush::NoFlush);
}

namespace {

// Every descriptor but the standard three closed by the exec: a JACK client socket or a
// lock carried over would leave the old process's client registered, and its port, held
// for good. Marked rather than closed now, while the other threads still use them: the
// exec closes them once those threads are gone, as the end of a process would.
void CloseAllButStandardOnExec() {
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    // Kernels before 5.11.
    rlimit limit{};
    const rlim_t last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : 1 << 20;
    for (rlim_t fd = 3; fd < last; ++fd) fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}

} // namespace

void StartProgramAfresh() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = line.find('\0', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The JACK clients told first: a server that waits on each client's cycle would wait on
    // the vanished ones and hold up the new launch's connection.
    RunBeforeExec();
    CloseAllButStandardOnExec();
    if (!words.empty()) execv("/proc/self/exe", argv.data());
    _exit(EXIT_FAILURE);
}

} // namespace rw
