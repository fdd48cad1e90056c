#pragma once
// libcurl, loaded when the first internet session is made rather than with the program:
// it and the libraries it brings (TLS, Kerberos, LDAP and more) would otherwise be
// loaded and set up at every launch, for windows that most runs never open.

#include <curl/curl.h>

namespace rw {

struct CurlLibrary {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_perform)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
};

// The library, loaded on the first call; null when it can't be loaded.
const CurlLibrary* Curl();

} // namespace rw
