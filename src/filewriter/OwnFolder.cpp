#include "filewriter/OwnFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <vector>

namespace rw {

namespace {

constexpr int PathFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t SuffixLength = 6;
constexpr int NumberedTries = 100;

OwnFolder Failed(OwnFolder out, FolderFault fault, std::string at, int error = 0) {
    out.fd.Reset();
    out.fault = fault;
    out.faultAt = std::move(at);
    out.error = error;
    return out;
}

// A folder above the one wanted: no one but the user and root may rename or remove what
// is in it, which a sticky folder ensures for the names others did not make. Group bits
// stand for an access list's mask too, so a list that lets someone write shows here.
FolderFault ParentFault(int fd, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return FolderFault::CantOpen;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return FolderFault::ParentOthersOwn;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return FolderFault::ParentOthersWrite;
    return FolderFault::None;
}

// name in the folder held by at, opened without following a link (O_PATH), made first
// when make says so and it is missing.
Descriptor OpenStep(int at, const char* name, FolderMake make, FolderFault& fault, int& error) {
    Descriptor next(::openat(at, name, PathFlags));
    if (!next.Open() && errno == ENOENT && make == FolderMake::IfMissing) {
        // One made by someone else meanwhile is as good as found: it is checked after.
        if (::mkdirat(at, name, 0700) != 0 && errno != EEXIST) {
            fault = FolderFault::CantMake;
            error = errno;
            return {};
        }
        next.Reset(::openat(at, name, PathFlags));
    }
    if (!next.Open()) {
        error = errno;
        fault =
            errno == ELOOP || errno == ENOTDIR ? FolderFault::NotAFolder : FolderFault::CantOpen;
    }
    return next;
}

// Whether a folder that is not private fails, or is only noted as such (to be read).
enum class Strict { Private, ToRead };

// Fails out for fault at at, or, where only reading is wanted, notes the first reason
// why it is not private and goes on; true when it goes on.
bool Fault(OwnFolder& out, Strict strict, FolderFault fault, const std::string& at, int error = 0) {
    if (strict == Strict::Private) {
        out = Failed(std::move(out), fault, at, error);
        return false;
    }
    if (out.fault == FolderFault::None) {
        out.fault = fault;
        out.faultAt = at;
    }
    return true;
}

// The folder at, a parent of the one wanted, at walked: false, with out failed, where it
// ends the walk.
bool ParentPasses(OwnFolder& out, int at, const std::string& walked, Strict strict) {
    int error = 0;
    const FolderFault fault = ParentFault(at, error);
    if (fault == FolderFault::None) return true;
    if (fault == FolderFault::CantOpen) {
        out = Failed(std::move(out), fault, walked, error);
        return false;
    }
    return Fault(out, strict, fault, walked, error);
}

// The folder held by step as the one wanted: checked, then opened for reading through
// the descriptor held, so that what is used is what was checked.
OwnFolder Finish(OwnFolder out, const Descriptor& step, Strict strict = Strict::Private) {
    struct stat st {};
    if (::fstat(step.Get(), &st) != 0)
        return Failed(std::move(out), FolderFault::CantOpen, out.path, errno);
    if (!S_ISDIR(st.st_mode)) return Failed(std::move(out), FolderFault::NotAFolder, out.path);
    if (st.st_uid != ::geteuid()) return Failed(std::move(out), FolderFault::OthersOwn, out.path);
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) &&
        !Fault(out, strict, FolderFault::OpenToOthers, out.path))
        return out;
    out.fd.Reset(::openat(step.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!out.fd.Open()) return Failed(std::move(out), FolderFault::CantOpen, out.path, errno);
    return out;
}

// Every folder of path from the root, each checked as a parent; the last held as O_PATH
// in out.fd when asParent (else checked as the own folder, and held for reading).
OwnFolder Walk(const std::string& path, FolderMake make, bool asParent,
               Strict strict = Strict::Private) {
    OwnFolder out;
    out.path = path;
    if (path.empty() || path[0] != '/')
        return Failed(std::move(out), FolderFault::NotAbsolute, path);
    // No link is followed, so the names alone say where each step goes.
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(path).lexically_normal().relative_path())
        if (!part.empty()) parts.push_back(part.string());
    Descriptor at(::open("/", PathFlags));
    std::string walked = "/";
    if (!at.Open()) return Failed(std::move(out), FolderFault::CantOpen, walked, errno);
    for (const std::string& part : parts) {
        if (!ParentPasses(out, at.Get(), walked, strict)) return out;
        walked += (walked.size() > 1 ? "/" : "") + part;
        FolderFault fault = FolderFault::None;
        int error = 0;
        Descriptor next = OpenStep(at.Get(), part.c_str(), make, fault, error);
        if (!next.Open()) return Failed(std::move(out), fault, walked, error);
        at = std::move(next);
    }
    if (!asParent) return Finish(std::move(out), at, strict);
    if (!ParentPasses(out, at.Get(), walked, strict)) return out;
    out.fd = std::move(at);
    return out;
}

OwnFolder OpenAt(const OwnFolder& parent, const std::string& name, FolderMake make, Strict strict) {
    OwnFolder out;
    out.path = parent.path + '/' + name;
    if (!parent.fd.Open())
        return Failed(std::move(out), parent.fault, parent.faultAt, parent.error);
    // What is below a folder that is not private is not private either.
    out.fault = parent.fault;
    out.faultAt = parent.faultAt;
    FolderFault fault = FolderFault::None;
    int error = 0;
    const Descriptor step = OpenStep(parent.fd.Get(), name.c_str(), make, fault, error);
    if (!step.Open()) return Failed(std::move(out), fault, out.path, error);
    return Finish(std::move(out), step, strict);
}

// base's entries name-XXXXXX that pass, in name order.
std::vector<std::string> OwnAlternatives(const OwnFolder& base, const std::string& name,
                                         Strict strict = Strict::Private) {
    std::vector<std::string> found;
    DIR* dir = base.fd.Open()
                   ? ::fdopendir(::openat(base.fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
                   : nullptr;
    if (!dir) return found;
    const std::string prefix = name + '-';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() == prefix.size() + SuffixLength && entryName.starts_with(prefix) &&
            OpenAt(base, entryName, FolderMake::LookOnly, strict).fd.Open())
            found.push_back(entryName);
    }
    ::closedir(dir);
    std::ranges::sort(found);
    return found;
}

// A new folder name-XXXXXX in base, 0700; its name, or "" with errno set.
std::string MakeAlternative(const OwnFolder& base, const std::string& name) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937_64 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string made = name + '-';
        for (std::size_t i = 0; i < SuffixLength; ++i)
            made += Letters[pick() % (sizeof Letters - 1)];
        if (::mkdirat(base.fd.Get(), made.c_str(), 0700) == 0) return made;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

OwnFolder OpenOwnFolder(const std::string& path, FolderMake make) {
    return Walk(path, make, false);
}

OwnFolder OpenOwnFolderAt(const OwnFolder& parent, const std::string& name, FolderMake make) {
    return OpenAt(parent, name, make, Strict::Private);
}

OwnFolder OpenOwnFolderIn(const std::string& base, const std::string& name, FolderMake make,
                          OwnFolder* taken) {
    const OwnFolder shared = Walk(base, FolderMake::LookOnly, true);
    OwnFolder first = OpenOwnFolderAt(shared, name, make);
    if (first.fd.Open() || !shared.fd.Open()) return first;
    if (taken) {
        taken->path = first.path;
        taken->fault = first.fault;
        taken->faultAt = first.faultAt;
        taken->error = first.error;
    }
    if (const std::vector<std::string> own = OwnAlternatives(shared, name); !own.empty())
        return OpenOwnFolderAt(shared, own.front());
    if (make == FolderMake::LookOnly) return first;
    // The same names in the same order for every launch, so that launches at the same
    // moment come to the same folder: each takes the first that is the user's, made by
    // whichever came first.
    for (int n = 1; n <= NumberedTries; ++n) {
        std::string numbered = std::to_string(n);
        numbered = name + '-' + std::string(SuffixLength - numbered.size(), '0') + numbered;
        OwnFolder folder = OpenOwnFolderAt(shared, numbered, FolderMake::IfMissing);
        if (folder.fd.Open()) return folder;
    }
    // Every numbered name taken by others: a random one, which they can't foresee.
    const std::string made = MakeAlternative(shared, name);
    if (made.empty())
        return Failed(std::move(first), FolderFault::CantMake, shared.path + '/' + name + "-*",
                      errno);
    return OpenOwnFolderAt(shared, made);
}

OwnFolder OpenOwnFolderToRead(const std::string& path) {
    return Walk(path, FolderMake::LookOnly, false, Strict::ToRead);
}

OwnFolder OpenOwnFolderAtToRead(const OwnFolder& parent, const std::string& name) {
    return OpenAt(parent, name, FolderMake::LookOnly, Strict::ToRead);
}

std::vector<std::string> OwnAlternativesToRead(const std::string& base, const std::string& name) {
    return OwnAlternatives(Walk(base, FolderMake::LookOnly, true, Strict::ToRead), name,
                           Strict::ToRead);
}

} // namespace rw
