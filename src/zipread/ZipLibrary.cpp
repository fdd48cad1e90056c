#include "zipread/ZipLibrary.h"

#include <dlfcn.h>

namespace rw {
namespace {

template <class F> bool Take(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

const ZipLibrary* Load() {
    // The library the program was built against (RIGWRIGHT_ZIP_SONAME).
    void* library = dlopen(RIGWRIGHT_ZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static ZipLibrary zip;
    const bool all =
        Take(library, "zip_open", zip.open) && Take(library, "zip_discard", zip.discard) &&
        Take(library, "zip_get_num_entries", zip.get_num_entries) &&
        Take(library, "zip_stat_index", zip.stat_index) &&
        Take(library, "zip_fopen_index", zip.fopen_index) &&
        Take(library, "zip_fopen_index_encrypted", zip.fopen_index_encrypted) &&
        Take(library, "zip_fread", zip.fread) && Take(library, "zip_fclose", zip.fclose) &&
        Take(library, "zip_get_error", zip.get_error) &&
        Take(library, "zip_file_get_error", zip.file_get_error) &&
        Take(library, "zip_error_code_zip", zip.error_code_zip) &&
        Take(library, "zip_error_init_with_code", zip.error_init_with_code) &&
        Take(library, "zip_error_strerror", zip.error_strerror) &&
        Take(library, "zip_error_fini", zip.error_fini) &&
        Take(library, "zip_strerror", zip.strerror);
    return all ? &zip : nullptr;
}

} // namespace

const ZipLibrary* Zip() {
    static const ZipLibrary* const zip = Load();
    return zip;
}

} // namespace rw
