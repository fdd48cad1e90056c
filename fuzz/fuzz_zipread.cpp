// The zip reader's listing and extraction on damaged archives. An input whose first byte
// is even is an archive as it stands; an odd one is a list of (offset, byte) changes to
// a valid archive of stored, deflated, empty, folder and encrypted entries, so that the
// records and data the reader trusts least are reached at once.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zip.h>

#include "ZipFixture.h"
#include "zipread/Unzip.h"

namespace {

const std::vector<uint8_t>& Template() {
    static const std::vector<uint8_t> archive = rw::test::MakeZip({
        {"sets/", ""},
        {"sets/a.syx", std::string(300, '\x41'), 0, "", true},
        {"b.syx", std::string(2000, '\x42')},
        {"empty.txt", ""},
        {"old.syx", "traditional", ZIP_EM_TRAD_PKWARE, "pw"},
        {"new.syx", "aes", ZIP_EM_AES_256, "pw"},
    });
    return archive;
}

} // namespace

// libzip 1.7.3 loses a few hundred bytes inside zip_fopen_index_encrypted when the entry's
// records are damaged and the open fails (the reader closes everything it is handed). The
// library has no frame pointers, so its leaks can only be told apart by its module.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libzip.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> archive;
    if (data[0] % 2 == 0) {
        archive.assign(data + 1, data + size);
    } else {
        archive = Template();
        for (std::size_t i = 1; i + 2 < size; i += 3)
            archive[((std::size_t(data[i]) << 8) | data[i + 1]) % archive.size()] = data[i + 2];
    }

    // The reader opens archives by path: an in-memory file stands for one.
    const int fd = memfd_create("fuzz.zip", 0);
    if (fd < 0) return 0;
    if (write(fd, archive.data(), archive.size()) == ssize_t(archive.size())) {
        rw::cUnzip unzip;
        unzip.SetZipFile("/proc/self/fd/" + std::to_string(fd));
        unzip.SetSizeCap(1 << 20);
        unzip.SetPasswordRequest([](const std::string&, const std::string&, std::string& pw) {
            pw = "pw";
            return true;
        });
        std::string error;
        unzip.Directory(error);
        for (int32_t i = 1; i <= unzip.FileCount() && i <= 16; ++i) (void)unzip.UnzipToMemory(i);
    }
    close(fd);
    return 0;
}
