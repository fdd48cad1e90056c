#include "web/CurlLibrary.h"

#include <dlfcn.h>

namespace rw {
namespace {

template <class F> bool Take(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

const CurlLibrary* Load() {
    // The library the program was built against (RIGWRIGHT_CURL_SONAME).
    void* library = dlopen(RIGWRIGHT_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary curl;
    const bool all = Take(library, "curl_easy_init", curl.easy_init) &&
                     Take(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     Take(library, "curl_easy_perform", curl.easy_perform) &&
                     Take(library, "curl_easy_strerror", curl.easy_strerror) &&
                     Take(library, "curl_easy_setopt", curl.easy_setopt) &&
                     Take(library, "curl_easy_getinfo", curl.easy_getinfo);
    return all ? &curl : nullptr;
}

} // namespace

const CurlLibrary* Curl() {
    static const CurlLibrary* const curl = Load();
    return curl;
}

} // namespace rw
