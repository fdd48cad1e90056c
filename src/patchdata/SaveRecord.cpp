#include "patchdata/SaveRecord.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "patchdata/FileCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string& StateFolder() {
    static std::string folder;
    return folder;
}

// Entries and kept content, each in a folder of its own that only this user may read.
fs::path Below(const char* name) {
    const fs::path folder = fs::path(StateFolder()) / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

// An entry's name begins with its target's hash, so the entries of one target are found
// without reading every other one.
std::string HashOf(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string RandomDigits() {
    static std::mt19937_64 random{std::random_device{}()};
    char out[13];
    std::snprintf(out, sizeof out, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return out;
}

std::string ReadAllFrom(const fs::path& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return out;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0 && out.size() < 65536;)
        out.append(chunk, std::size_t(n));
    ::close(fd);
    return out;
}

// Fields end with a NUL, which no path holds.
std::string Encoded(const RecordEntry& e) {
    std::string out = e.kind == RecordKind::Kept ? "kept" : "work";
    for (const std::string& field :
         {e.target, e.file, std::to_string(e.size), std::to_string(e.timeNs)})
        out += std::string(1, '\0') + field;
    return out + '\0';
}

bool Decoded(const std::string& bytes, RecordEntry& e) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t nul; (nul = bytes.find('\0', at)) != std::string::npos; at = nul + 1)
        fields.push_back(bytes.substr(at, nul - at));
    if (fields.size() != 5 || at != bytes.size()) return false;
    if (fields[0] != "kept" && fields[0] != "work") return false;
    e.kind = fields[0] == "kept" ? RecordKind::Kept : RecordKind::Work;
    e.target = fields[1];
    e.file = fields[2];
    try {
        e.size = std::stoll(fields[3]);
        e.timeNs = std::stoll(fields[4]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

void SetSaveStateFolder(const std::string& folder) {
    StateFolder() = folder;
}

std::string SaveKey(const fs::path& target) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(target, ec).parent_path(), ec);
    return ec ? fs::absolute(target).lexically_normal().string()
              : (folder / target.filename()).string();
}

std::string AddRecord(const RecordEntry& entry) {
    if (StateFolder().empty()) return {};
    const fs::path folder = Below("records");
    const fs::path path = folder / (HashOf(entry.target) + "-" + RandomDigits());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    // Old content kept aside is told of at every open until a save replaces it, so its
    // entry must outlast a power cut; a work file's need not. An entry cut short reads
    // as none, and goes.
    const std::string bytes = Encoded(entry);
    const bool ok =
        WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) &&
        (entry.kind != RecordKind::Kept || ::fsync(fd) == 0);
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return {};
    }
    if (entry.kind == RecordKind::Kept) SyncFolder(folder);
    return path.string();
}

void DropRecord(const std::string& entry) {
    if (!entry.empty()) ::unlink(entry.c_str());
}

std::vector<RecordEntry> RecordsFor(const std::string& target) {
    std::vector<RecordEntry> out;
    if (StateFolder().empty()) return out;
    const fs::path folder = fs::path(StateFolder()) / "records";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    const std::string prefix = HashOf(target) + "-";
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        RecordEntry e;
        if (!Decoded(ReadAllFrom(folder / name), e)) {
            ::unlink((folder / name).c_str()); // written by a save killed at that moment
        } else if (e.target == target) {
            e.entry = (folder / name).string();
            out.push_back(std::move(e));
        }
    }
    ::closedir(dir);
    return out;
}

int MakeKeptFile(const fs::path& target, int64_t mostBytes, fs::path& made, std::string& record) {
    if (StateFolder().empty()) {
        errno = ENOENT;
        return -1;
    }
    const fs::path folder = Below("kept");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name the folder takes, whatever the length of the target's.
        made = folder / (target.filename().string().substr(0, 200) + "." + RandomDigits());
        record = AddRecord({RecordKind::Work, SaveKey(target), made, mostBytes, NowNs(), {}});
        if (record.empty()) break;
        const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        const int err = errno;
        DropRecord(record);
        record.clear();
        errno = err;
        if (err != EEXIST) break;
    }
    const int err = record.empty() && errno == 0 ? EIO : errno;
    made.clear(); // names no file of this save's
    errno = err;
    return -1;
}

int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace rw
