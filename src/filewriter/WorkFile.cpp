#include "filewriter/WorkFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "filewriter/FileCalls.h"
#include "filewriter/StateFolder.h"
#include "filewriter/SystemCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// An entry holds the work file's path and, once it is known, its device and inode,
// each ended by a NUL, which no path holds.
std::string Field(const std::string& text) {
    return text + '\0';
}

std::string IdentityOf(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    return Field(std::to_string(st.st_dev)) + Field(std::to_string(st.st_ino));
}

bool Append(int fd, const std::string& text) {
    return WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Adds the entry for the file that will be named name in work's folder. Without a state
// folder the file goes unlisted.
void AddEntry(WorkFile& work, const std::string& name) {
    work.entries = OpenStateFolder("work");
    if (!work.entries.fd.Open()) return;
    work.entryName = RandomHex();
    work.entry.Reset(Sys().OpenAt(work.entries.fd.Get(), work.entryName.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!work.entry.Open()) return work.entryName.clear();
    ::flock(work.entry.Get(), LOCK_EX | LOCK_NB);
    Append(work.entry.Get(), Field((work.folderPath / name).string()));
}

void AddIdentity(const WorkFile& work) {
    if (work.entry.Open()) Append(work.entry.Get(), IdentityOf(work.fd.Get()));
}

void DropEntry(WorkFile& work) {
    if (!work.entryName.empty()) ::unlinkat(work.entries.fd.Get(), work.entryName.c_str(), 0);
    work.entryName.clear();
    work.entry.Reset();
}

std::vector<std::string> Fields(int fd) {
    std::string bytes(8192, '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? std::size_t(n) : 0);
    std::vector<std::string> out;
    for (std::size_t at = 0, nul; (nul = bytes.find('\0', at)) != std::string::npos; at = nul + 1)
        out.push_back(bytes.substr(at, nul - at));
    return out;
}

// Removes the file one entry names, when it is still the file its save made.
void RemoveListed(const std::vector<std::string>& fields) {
    if (fields.empty()) return;
    struct stat st {};
    const Descriptor file = OpenOwnPlainFile(AT_FDCWD, fields[0].c_str(), O_RDONLY, st);
    if (!file.Open()) return;
    const bool made = fields.size() >= 3 ? std::to_string(st.st_dev) == fields[1] &&
                                               std::to_string(st.st_ino) == fields[2]
                                         : st.st_size == 0;
    if (made) ::unlink(fields[0].c_str());
}

} // namespace

WorkFile CreateWorkFile(const fs::path& folder, const std::string& name) {
    WorkFile work;
    std::error_code ec;
    work.folderPath = fs::absolute(folder, ec);
    work.folder.Reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!work.folder.Open()) return work;
    work.fd.Reset(Sys().OpenAt(work.folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (work.fd.Open() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return work;
    // No unnamed files here: a name of its own, listed before the file is made.
    AddEntry(work, name);
    work.fd.Reset(Sys().OpenAt(work.folder.Get(), name.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!work.fd.Open()) {
        const int err = errno;
        DropEntry(work);
        errno = err;
        return work;
    }
    work.name = name;
    AddIdentity(work);
    return work;
}

bool NameWorkFile(WorkFile& work, const std::string& name) {
    if (!work.name.empty()) return true;
    AddEntry(work, name);
    AddIdentity(work);
    if (Sys().LinkUnnamed(work.fd.Get(), work.folder.Get(), name.c_str()) != 0) {
        const int err = errno;
        DropEntry(work);
        errno = err;
        return false;
    }
    work.name = name;
    return true;
}

bool RenameWorkFile(WorkFile& work, const std::string& to) {
    if (Sys().Rename(work.folder.Get(), work.name.c_str(), work.folder.Get(), to.c_str()) != 0)
        return false;
    work.name.clear();
    DropEntry(work);
    return true;
}

void DropWorkFile(WorkFile& work) {
    if (!work.name.empty()) ::unlinkat(work.folder.Get(), work.name.c_str(), 0);
    work.name.clear();
    DropEntry(work);
    work.fd.Reset();
}

void RemoveLeftovers() {
    const StateSubfolder entries = OpenStateFolder("work", StateMake::LookOnly);
    if (!entries.fd.Open()) return;
    DIR* dir = ::fdopendir(::dup(entries.fd.Get()));
    if (!dir) return;
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        struct stat st {};
        const Descriptor entry = OpenOwnPlainFile(entries.fd.Get(), d->d_name, O_RDONLY, st);
        // A running save holds its entry locked.
        if (entry.Open() && ::flock(entry.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (entry.Open()) RemoveListed(Fields(entry.Get()));
        ::unlinkat(entries.fd.Get(), d->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace rw
