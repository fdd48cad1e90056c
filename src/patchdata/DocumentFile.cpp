#include "patchdata/DocumentFile.h"
#include "patchdata/DigitGroups.h"

#include "filewriter/Descriptor.h"
#include "filewriter/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace {

const char* KindName(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Set:
        return "a patch set";
    case DocumentKind::Text:
        return "a text";
    case DocumentKind::Archive:
        return "an archive";
    }
    return "";
}

DocumentFile Refused(std::string error) {
    DocumentFile f;
    f.error = std::move(error);
    return f;
}

DocumentFile SystemError(int err) {
    return Refused(std::system_category().message(err));
}

// Why a file of this mode and size is not opened as the kind; empty when it is.
std::string Refusal(const struct stat& st, DocumentKind kind) {
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a file";
    const uint64_t largest = LargestBytes(kind);
    if (uint64_t(st.st_size) > largest) {
        const auto [size, most] = TwoSizesInWords(uint64_t(st.st_size), largest);
        return "is " + size + ", too large for " + KindName(kind) +
               ", which is never larger than " + most;
    }
    return {};
}

// Reads at most n bytes; the count read, 0 at the end, -1 with errno on failure.
ssize_t ReadSome(int fd, uint8_t* p, std::size_t n) {
    while (true) {
        const ssize_t got = ::read(fd, p, n);
        if (got >= 0 || errno != EINTR) return got;
    }
}

std::string BytesAlone(uint64_t bytes) {
    return GroupedDigits(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// The size in the largest unit it fills, "32 MB" or "1.5 KB": one decimal below ten
// where it says something, or always; empty under 1 KB.
std::string ShortSize(uint64_t bytes, bool oneDecimal) {
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) return {};
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, oneDecimal || value < 10 ? "%.1f" : "%.0f", value);
    std::string shown = figure;
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown + " " + units[unit];
}

std::string InWords(uint64_t bytes, const std::string& shown) {
    return shown.empty() ? BytesAlone(bytes) : GroupedDigits(bytes) + " bytes (" + shown + ")";
}

} // namespace

uint64_t LargestBytes(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Set:
    case DocumentKind::Text:
        return uint64_t(32) << 20;
    case DocumentKind::Archive:
        return uint64_t(4) << 30;
    }
    return 0;
}

DocumentFile CheckDocumentFile(const std::string& path, DocumentKind kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return SystemError(errno);
    if (std::string why = Refusal(st, kind); !why.empty()) return Refused(std::move(why));
    DocumentFile f;
    f.ok = true;
    return f;
}

DocumentFile ReadDocumentFile(const std::string& path, DocumentKind kind) {
    // The name is looked at before it is opened, so that opening it has no effect on
    // what is not a file; the file opened is looked at again, as the name may have
    // been given to something else meanwhile. Opening does not wait for a writer.
    // Links are followed as a save follows them.
    const auto target = FollowLinks(path);
    if (!target) return SystemError(errno);
    if (DocumentFile named = CheckDocumentFile(target->string(), kind); !named.ok) return named;
    const Descriptor fd(::open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return SystemError(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return SystemError(errno);
    if (std::string why = Refusal(st, kind); !why.empty()) return Refused(std::move(why));

    DocumentFile f;
    f.stamp = ReadFileStamp(fd.Get());
    f.bytes.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < f.bytes.size()) {
        const ssize_t n = ReadSome(fd.Get(), f.bytes.data() + got, f.bytes.size() - got);
        if (n < 0) return SystemError(errno);
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got < f.bytes.size()) {
        f.bytes.resize(got); // it shrank since it was looked at
    } else {
        // A file that grew since it was looked at is read on to its end, within the cap.
        std::vector<uint8_t> more(65536);
        for (ssize_t n; (n = ReadSome(fd.Get(), more.data(), more.size())) != 0;) {
            if (n < 0) return SystemError(errno);
            f.bytes.insert(f.bytes.end(), more.begin(), more.begin() + n);
            if (f.bytes.size() > LargestBytes(kind))
                return Refused("grew past " + SizeInWords(LargestBytes(kind)) +
                               " while it was read, too large for " + KindName(kind));
        }
    }
    if (f.bytes.empty()) return Refused("the file is empty");
    f.ok = true;
    return f;
}

bool BeginsAsZipArchive(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 'P' || bytes[1] != 'K') return false;
    return (bytes[2] == 0x03 && bytes[3] == 0x04) || (bytes[2] == 0x05 && bytes[3] == 0x06);
}

std::string SizeInWords(uint64_t bytes) {
    return InWords(bytes, ShortSize(bytes, false));
}

std::pair<std::string, std::string> TwoSizesInWords(uint64_t a, uint64_t b) {
    const std::string shortA = ShortSize(a, false);
    if (a == b || shortA.empty() || shortA != ShortSize(b, false))
        return {SizeInWords(a), SizeInWords(b)};
    // Whole figures read the same: one decimal, or where that reads the same too, the
    // first size in bytes alone.
    const std::string tenthsA = ShortSize(a, true), tenthsB = ShortSize(b, true);
    if (tenthsA != tenthsB) return {InWords(a, tenthsA), InWords(b, tenthsB)};
    return {BytesAlone(a), SizeInWords(b)};
}

} // namespace rw
