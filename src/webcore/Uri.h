#pragma once
// Web addresses as RFC 3986 reads them: the five parts of a reference, resolving a
// reference against the page it stands on, and the host an address names.

#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct UriParts {
    std::optional<std::string> scheme; // as written, without ":"
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

UriParts SplitUri(std::string_view reference);
std::string JoinUri(const UriParts& parts);

// The target of reference on the page at base (an absolute address), with its dot
// segments removed; the scheme comes out in lower case.
std::string ResolveUri(std::string_view base, std::string_view reference);

// The host of an absolute address in lower case, without user information or port;
// empty when it names none.
std::string HostOf(std::string_view address);

// The scheme in lower case; empty when the address has none.
std::string SchemeOf(std::string_view address);

} // namespace rw
