#pragma once
// libzip, loaded when the first archive is opened rather than with the program, which
// most runs never need it for.

#include <zip.h>

namespace rw {

struct ZipLibrary {
    decltype(&zip_fdopen) fdopen;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_stat_index) stat_index;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fopen_index_encrypted) fopen_index_encrypted;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_get_error) get_error;
    decltype(&zip_file_get_error) file_get_error;
    decltype(&zip_error_code_zip) error_code_zip;
    decltype(&zip_error_init_with_code) error_init_with_code;
    decltype(&zip_error_strerror) error_strerror;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_strerror) strerror;
};

// The library, loaded on the first call; null when it can't be loaded.
const ZipLibrary* Zip();

} // namespace rw
