/*
 * Loads libcurl at run time and hands out one shared table of its functions. Curl() runs Load() on
 * its first call and keeps the result, even a null one, so a failed load is not tried again and
 * callers must check for null.
 */
#include "web/CurlLibrary.h"

#include "zipread/LoadedSymbol.h"

namespace rw {
namespace {

const CurlLibrary* Load() {
    // The library the program was built against (RIGWRIGHT_CURL_SONAME).
    void* library = dlopen(RIGWRIGHT_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary curl;
    const bool all = TakeSymbol(library, "curl_easy_init", curl.easy_init) &&
                     TakeSymbol(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     TakeSymbol(library, "curl_easy_perform", curl.easy_perform) &&
                     TakeSymbol(library, "curl_easy_strerror", curl.easy_strerror) &&
                     TakeSymbol(library, "curl_easy_setopt", curl.easy_setopt) &&
                     TakeSymbol(library, "curl_easy_getinfo", curl.easy_getinfo);
    // One missing symbol withholds the whole table, so callers never get it half filled.
    return all ? &curl : nullptr;
}

} // namespace

const CurlLibrary* Curl() {
    static const CurlLibrary* const curl = Load();
    return curl;
}

} // namespace rw
