/*
 * Loads libzip with dlopen on the first request and hands out one table of its functions. The load
 * is tried once per run and its result kept, so a failure stays too: later calls get null again
 * without another try. Callers have to test for null before they use the table.
 */
#include "zipread/ZipLibrary.h"

#include "zipread/LoadedSymbol.h"

namespace rw {
namespace {

const ZipLibrary* Load() {
    // The library the program was built against (RIGWRIGHT_ZIP_SONAME).
    void* library = dlopen(RIGWRIGHT_ZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static ZipLibrary zip;
    // The chain stops at the first name not found, and a table with gaps is never given out:
    // whoever holds a non-null table may call any of its members.
    const bool all = TakeSymbol(library, "zip_fdopen", zip.fdopen) &&
                     TakeSymbol(library, "zip_discard", zip.discard) &&
                     TakeSymbol(library, "zip_get_num_entries", zip.get_num_entries) &&
                     TakeSymbol(library, "zip_stat_index", zip.stat_index) &&
                     TakeSymbol(library, "zip_fopen_index", zip.fopen_index) &&
                     TakeSymbol(library, "zip_fopen_index_encrypted", zip.fopen_index_encrypted) &&
                     TakeSymbol(library, "zip_fread", zip.fread) &&
                     TakeSymbol(library, "zip_fclose", zip.fclose) &&
                     TakeSymbol(library, "zip_get_error", zip.get_error) &&
                     TakeSymbol(library, "zip_file_get_error", zip.file_get_error) &&
                     TakeSymbol(library, "zip_error_code_zip", zip.error_code_zip) &&
                     TakeSymbol(library, "zip_error_init_with_code", zip.error_init_with_code) &&
                     TakeSymbol(library, "zip_error_strerror", zip.error_strerror) &&
                     TakeSymbol(library, "zip_error_fini", zip.error_fini) &&
                     TakeSymbol(library, "zip_strerror", zip.strerror);
    return all ? &zip : nullptr;
}

} // namespace

const ZipLibrary* Zip() {
    static const ZipLibrary* const zip = Load();
    return zip;
}

} // namespace rw
