#pragma once
// A function taken by name from a library loaded with dlopen, for the libraries the
// program loads on first use (libzip here, libcurl in the web layer).

#include <dlfcn.h>

namespace rw {

// Sets f to the function name in library; false when the library has none.
template <class F> bool TakeSymbol(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

} // namespace rw
