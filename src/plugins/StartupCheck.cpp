#include "plugins/StartupCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <QFile>

namespace rw {

namespace {

constexpr char MarkName[] = "plugin-check.mark";
constexpr char HungWord[] = "hung";

// The mark: the plug-in's path (percent-encoded, as a file name may hold a line break),
// and on a second line "hung" when the watchdog wrote it.
std::optional<PassedOverFile> ReadMark(const QString& mark) {
    QFile f(mark);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    if (lines.isEmpty() || lines[0].isEmpty()) return std::nullopt;
    PassedOverFile file;
    file.path = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[0]));
    file.reason = lines.size() > 1 && lines[1] == HungWord ? PassReason::Hung : PassReason::Stopped;
    return file;
}

} // namespace

StartupCheck::StartupCheck(const QString& dataFolder, PassedOverList& list,
                           std::chrono::milliseconds limit, Restart restart)
    : mark_(dataFolder + '/' + MarkName), limit_(limit),
      restart_(restart ? std::move(restart) : Restart(StartProgramAfresh)) {
    if (const std::optional<PassedOverFile> left = ReadMark(mark_)) {
        list.Add(left->path, left->reason);
        if (const PassedOverFile* entry = list.Find(left->path))
            found_ = *entry;
        else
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
    WriteMark(path, PassReason::Stopped);
    {
        const std::lock_guard lock(mutex_);
        asking_ = path;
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
        WriteMark(*asking_, PassReason::Hung);
        restart_();
        return;
    }
}

void StartupCheck::WriteMark(const QString& path, PassReason reason) const {
    // Plain writes, no flush to disk: the mark has to outlive this process, not the
    // machine, and start-up writes one for every plug-in.
    QByteArray text = path.toUtf8().toPercentEncoding() + '\n';
    if (reason == PassReason::Hung) text += QByteArray(HungWord) + '\n';
    const QByteArray name = QFile::encodeName(mark_);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // A mark that can't be written only loses the pass-over.
    [[maybe_unused]] const ssize_t written = write(fd, text.constData(), std::size_t(text.size()));
    close(fd);
}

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
    if (!words.empty()) execv("/proc/self/exe", argv.data());
    _exit(EXIT_FAILURE);
}

} // namespace rw
