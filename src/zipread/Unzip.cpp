/*
 * Lists the entries of a zip file and extracts one of them into memory through libzip. Listing
 * gathers the records first and keeps them, with the open file and its stamp, only when the whole
 * directory could be read. Extraction opens the path afresh and compares the chosen entry's record
 * with what is now at its index before it asks for a password or reads data. A path has to be set
 * and listed before an entry can be extracted; setting another path drops the list.
 */
#include "zipread/Unzip.h"

#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "patchdata/DigitGroups.h"
#include "zipread/ZipLibrary.h"
#include "zipread/ZipPath.h"

namespace rw {

namespace {

// Discards instead of closing, as the archive is only read and has nothing to write back. An
// archive exists only after Zip() gave a table, so Zip() needs no check here.
struct ArchiveClose {
    void operator()(zip_t* archive) const { Zip()->discard(archive); }
};
struct EntryClose {
    void operator()(zip_file_t* file) const { Zip()->fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;
using EntryFile = std::unique_ptr<zip_file_t, EntryClose>;

std::string ErrorText(int code) {
    zip_error_t error;
    Zip()->error_init_with_code(&error, code);
    // The text has to be copied before error_fini, which frees what the error object holds.
    std::string text = Zip()->error_strerror(&error);
    Zip()->error_fini(&error);
    return text;
}

ArchiveStamp StampOf(const struct stat& st) {
    // Whole seconds become nanoseconds: 2 s and 5 ns give 2000000005, so two writes within one
    // second can still differ.
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string SystemError(int code) {
    return "Can't open file: " + std::error_code(code, std::generic_category()).message();
}

// The file at path, open for reading, with its stamp; none, with error, when it can't be.
Descriptor OpenFile(const std::string& path, std::string& error, ArchiveStamp& stamp) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.Open() || ::fstat(fd.Get(), &st) != 0) {
        error = SystemError(errno);
        return {};
    }
    stamp = StampOf(st);
    return fd;
}

// The archive in the file fd reads, through a descriptor of the archive's own.
Archive ArchiveOn(int fd, std::string& error) {
    if (!Zip()) {
        error = "The archive library can't be loaded.";
        return nullptr;
    }
    // A duplicate shares its file offset with fd, so it has to be moved back to the start: an
    // earlier reader may have left it elsewhere.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::lseek(own, 0, SEEK_SET) != 0) {
        error = SystemError(errno);
        if (own >= 0) ::close(own);
        return nullptr;
    }
    int code = 0;
    // On success libzip owns the duplicate and closes it with the archive; on failure it is still
    // ours, hence the close below.
    Archive archive(Zip()->fdopen(own, 0, &code));
    if (!archive) {
        ::close(own);
        error = ErrorText(code);
    }
    return archive;
}

// The entry's record as the archive at its place holds it now, compared by what tells
// a change: its path, size and CRC.
bool StillHolds(zip_t* archive, const ZipEntry& entry) {
    zip_stat_t st;
    return Zip()->stat_index(archive, entry.Index, 0, &st) == 0 && st.name &&
           entry.Path == st.name && st.size == entry.Size && st.crc == entry.CRC;
}

std::string MethodName(uint16_t method) {
    switch (method) {
    case ZIP_CM_STORE:
        return "Stored";
    case ZIP_CM_DEFLATE:
        return "Deflated";
    case ZIP_CM_DEFLATE64:
        return "Deflate64";
    case ZIP_CM_BZIP2:
        return "BZip2";
    case ZIP_CM_LZMA:
        return "LZMA";
    case ZIP_CM_XZ:
        return "XZ";
    default:
        return "Method " + std::to_string(method);
    }
}

ZipDate DateOf(time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

Extraction Failed(UnzipResult result, std::string error = {}) {
    return {result, {}, std::move(error)};
}

// Reads at most one byte past the declared size, so that an entry whose data runs on
// past its record is caught without reading all of it.
Extraction ReadEntry(zip_file_t* file, const ZipEntry& entry) {
    Extraction done{UnzipResult::Extracted, std::vector<uint8_t>(entry.Size + 1), {}};
    uint64_t count = 0;
    // For an entry of 14 bytes the buffer holds 15. After 14 bytes one is left, so the loop asks
    // again: a result of 0 ends it with the right count, a 15th byte with a wrong one. That
    // further read also takes libzip to the end of the data, where it compares the CRC.
    while (count < done.Bytes.size()) {
        const zip_int64_t got =
            Zip()->fread(file, done.Bytes.data() + count, done.Bytes.size() - count);
        if (got < 0) {
            zip_error_t* error = Zip()->file_get_error(file);
            // A wrong traditional password can pass the one-byte check; its data then
            // fails to inflate or fails the CRC.
            if (entry.Encrypted) return Failed(UnzipResult::WrongPassword);
            return Failed(UnzipResult::Damaged, Zip()->error_strerror(error));
        }
        if (got == 0) break;
        count += uint64_t(got);
    }
    if (count != entry.Size) {
        if (entry.Encrypted) return Failed(UnzipResult::WrongPassword);
        const std::string read =
            count > entry.Size ? "more than " + std::to_string(entry.Size) : std::to_string(count);
        return Failed(UnzipResult::Damaged, "The entry's data does not match its record: " + read +
                                                " bytes instead of " + std::to_string(entry.Size) +
                                                ".");
    }
    done.Bytes.resize(count);
    return done;
}

} // namespace

// Until Directory runs again, FileCount is 0, extraction answers Unavailable and StillAsListed
// says that nothing was listed.
void cUnzip::SetZipFile(const std::string& path) {
    zipFile_ = path;
    entries_.clear();
    listedStamp_ = {};
    listed_.Reset();
}

void cUnzip::Moved(const std::string& path) {
    zipFile_ = path;
    std::string error;
    listed_ = OpenFile(path, error, listedStamp_);
    // OpenFile leaves the stamp alone when it fails, so the former file's stamp has to be cleared
    // here.
    if (!listed_.Open()) listedStamp_ = {};
}

bool cUnzip::StillAsListed(std::string& why) const {
    if (!listed_.Open()) {
        why = "it could not be listed";
        return false;
    }
    // The name must still lead to the file listed, and that file be as it was listed.
    struct stat named {};
    struct stat held {};
    if (::stat(zipFile_.c_str(), &named) != 0 || ::fstat(listed_.Get(), &held) != 0) {
        why = SystemError(errno);
        return false;
    }
    // Tested before the whole stamp, so that a replaced file is told apart from one written in
    // place.
    if (uint64_t(named.st_dev) != listedStamp_.Device ||
        uint64_t(named.st_ino) != listedStamp_.Inode) {
        why = "another file is in its place";
        return false;
    }
    if (StampOf(held) != listedStamp_) {
        why = "it was written since";
        return false;
    }
    // The same size and time don't prove the same contents, so the records are compared too, read
    // from the open file and not through the name.
    Archive archive = ArchiveOn(listed_.Get(), why);
    if (!archive) return false;
    for (const ZipEntry& entry : entries_)
        if (!StillHolds(archive.get(), entry)) {
            why = entry.Path + " is not the entry listed";
            return false;
        }
    return true;
}

bool cUnzip::Directory(std::string& error) {
    ArchiveStamp stamp;
    Descriptor file = OpenFile(zipFile_, error, stamp);
    if (!file.Open()) return false;
    Archive archive = ArchiveOn(file.Get(), error);
    if (!archive) return false;
    const zip_int64_t count = Zip()->get_num_entries(archive.get(), 0);
    // Filled apart from entries_, so that a failure halfway leaves the list, the stamp and the
    // open file as they were.
    std::vector<ZipEntry> listed;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (Zip()->stat_index(archive.get(), uint64_t(i), 0, &st) != 0) {
            error = Zip()->strerror(archive.get());
            return false;
        }
        ZipPathParts parts = SplitZipPath(st.name ? st.name : "");
        // A directory entry is skipped but still takes an index: after "sets/", "sets/a.syx" is
        // number 1 in the list with Index 1; alone in an archive it would be number 1 with Index
        // 0.
        if (parts.Name.empty()) continue;
        ZipEntry entry;
        entry.FileName = std::move(parts.Name);
        entry.Directory = std::move(parts.Directory);
        entry.Size = st.size;
        entry.PackedSize = st.comp_size;
        // Packed to 50 of 200 bytes gives 100 - 25 = 75. An entry that grew goes negative, 210 of
        // 200 giving 100 - 105 = -5, so the subtraction is signed. An empty entry gets 0, which
        // avoids dividing by zero.
        entry.Factor = st.size > 0 ? int32_t(100 - int64_t(st.comp_size * 100 / st.size)) : 0;
        entry.Method = MethodName(st.comp_method);
        entry.Date = DateOf(st.mtime);
        entry.CRC = st.crc;
        entry.Encrypted =
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        entry.Index = uint64_t(i);
        entry.Path = st.name;
        listed.push_back(std::move(entry));
    }
    entries_.insert(entries_.end(), listed.begin(), listed.end());
    listedStamp_ = stamp;
    listed_ = std::move(file);
    return true;
}

Extraction cUnzip::UnzipToMemory(int32_t index) const {
    // Index, emptiness and size are settled from the listed record alone, so these refusals open
    // no file and ask no question.
    if (index < 1 || index > FileCount()) return Failed(UnzipResult::Unavailable);
    const ZipEntry& entry = Entry(index);
    if (entry.Size == 0) return Failed(UnzipResult::Empty);
    if (entry.Size > sizeCap_)
        return Failed(UnzipResult::TooLarge,
                      entry.FileName + " is too large to open: " + GroupedDigits(entry.Size) +
                          " bytes, more than the " + GroupedDigits(sizeCap_) +
                          " bytes an entry may hold.");

    std::string error;
    ArchiveStamp stamp;
    const Descriptor now = OpenFile(zipFile_, error, stamp);
    Archive archive = now.Open() ? ArchiveOn(now.Get(), error) : nullptr;
    if (!archive) return Failed(UnzipResult::Unavailable, error);
    // The file may have been replaced since it was listed: the place must still hold
    // the entry that the user chose.
    if (!StillHolds(archive.get(), entry))
        return Failed(UnzipResult::Changed, "The archive has changed since it was listed.");

    // Declared after archive and so destroyed before it: the entry is closed while its archive
    // still exists.
    EntryFile file;
    if (entry.Encrypted) {
        std::string password;
        if (!passwordRequest_ || !passwordRequest_(PasswordPrompt, entry.Path, password))
            return Failed(UnzipResult::PasswordRefused);
        password = Trimmed(password);
        if (password.empty()) return Failed(UnzipResult::PasswordRefused);
        file.reset(Zip()->fopen_index_encrypted(archive.get(), entry.Index, 0, password.c_str()));
        if (!file) {
            // A wrong password may be rejected here or, when it passes the check on opening, fail
            // only in ReadEntry; both end as WrongPassword.
            if (Zip()->error_code_zip(Zip()->get_error(archive.get())) == ZIP_ER_WRONGPASSWD)
                return Failed(UnzipResult::WrongPassword);
            return Failed(UnzipResult::Damaged, Zip()->strerror(archive.get()));
        }
    } else {
        file.reset(Zip()->fopen_index(archive.get(), entry.Index, 0));
        if (!file) return Failed(UnzipResult::Damaged, Zip()->strerror(archive.get()));
    }
    return ReadEntry(file.get(), entry);
}

} // namespace rw
