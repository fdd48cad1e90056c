/*
 * Splits an address into its parts, resolves a reference against a base and joins the result
 * again. ResolveUri runs both addresses through SplitUri, picks each part from one or the other,
 * cleans the path and hands the parts to JoinUri. HostOf and SchemeOf read single parts from the
 * same split. A part that is absent differs from one that is empty, and the split and the join
 * both keep that difference.
 */
#include "webcore/Uri.h"

#include <vector>

#include "webcore/TextSearch.h"

namespace rw {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The path with "." and ".." segments taken out (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view in) {
    // Works as a stack: a plain segment is pushed and ".." pops one, so "/a/b/../c" leaves a and c
    // and gives "/a/c".
    std::vector<std::string_view> out;
    const bool absolute = !in.empty() && in.front() == '/';
    std::size_t pos = absolute ? 1 : 0;
    bool trailingSlash = false;
    // The bound is inclusive so that a path ending in "/" yields one last empty segment, which
    // keeps that slash when the segments are joined.
    while (pos <= in.size()) {
        const std::size_t end = std::min(in.find('/', pos), in.size());
        const std::string_view segment = in.substr(pos, end - pos);
        const bool last = end == in.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            // A ".." above the root has nothing to pop and is dropped.
            if (!out.empty()) out.pop_back();
            trailingSlash = last;
        } else {
            out.push_back(segment);
            trailingSlash = false;
        }
        pos = end + 1;
    }
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) path += '/';
        path += out[i];
    }
    // A dot segment at the end names a folder: "/a/b/.." gives "/a/", not "/a".
    if (trailingSlash && !path.empty() && path.back() != '/') path += '/';
    return path;
}

// The reference's path on the base's (RFC 3986, 5.2.3).
std::string MergePaths(const UriParts& base, std::string_view path) {
    if (base.authority && base.path.empty()) return "/" + std::string(path);
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos) return std::string(path);
    return base.path.substr(0, slash + 1) + std::string(path);
}

} // namespace

UriParts SplitUri(std::string_view ref) {
    UriParts parts;
    const std::size_t colon = ref.find(':');
    if (colon != std::string_view::npos && colon > 0 && IsAlpha(ref[0])) {
        bool scheme = true;
        // One character that is not allowed rules the scheme out, so the colon in "a/b:c" stays
        // part of the path.
        for (std::size_t i = 0; i < colon; ++i) scheme = scheme && IsSchemeChar(ref[i]);
        if (scheme) {
            parts.scheme = std::string(ref.substr(0, colon));
            ref.remove_prefix(colon + 1);
        }
    }
    // The fragment is cut off before the query, because a "?" after the "#" belongs to the
    // fragment. Both go before the authority is read, so that "//host?x" ends its host at the "?".
    if (const std::size_t hash = ref.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(ref.substr(hash + 1));
        ref = ref.substr(0, hash);
    }
    if (const std::size_t question = ref.find('?'); question != std::string_view::npos) {
        parts.query = std::string(ref.substr(question + 1));
        ref = ref.substr(0, question);
    }
    if (ref.substr(0, 2) == "//") {
        const std::size_t end = std::min(ref.find('/', 2), ref.size());
        parts.authority = std::string(ref.substr(2, end - 2));
        ref.remove_prefix(end);
    }
    parts.path = std::string(ref);
    return parts;
}

std::string JoinUri(const UriParts& parts) {
    std::string out;
    // Tests whether a part is present, not whether it has text, so an address ending in a bare "?"
    // keeps it.
    if (parts.scheme) out += *parts.scheme + ":";
    if (parts.authority) out += "//" + *parts.authority;
    out += parts.path;
    if (parts.query) out += "?" + *parts.query;
    if (parts.fragment) out += "#" + *parts.fragment;
    return out;
}

std::string ResolveUri(std::string_view base, std::string_view reference) {
    const UriParts b = SplitUri(base);
    const UriParts r = SplitUri(reference);
    UriParts t;
    // A reference with its own scheme is complete and takes nothing from the base.
    if (r.scheme) {
        t = r;
        t.path = RemoveDotSegments(r.path);
    } else {
        if (r.authority) {
            t.authority = r.authority;
            t.path = RemoveDotSegments(r.path);
            t.query = r.query;
        } else {
            if (r.path.empty()) {
                t.path = b.path;
                // A reference without a path, such as "#top", stays on the base's page and keeps
                // its query unless it brings one.
                t.query = r.query ? r.query : b.query;
            } else {
                t.path = RemoveDotSegments(r.path.front() == '/' ? r.path : MergePaths(b, r.path));
                t.query = r.query;
            }
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
    }
    t.fragment = r.fragment;
    if (t.scheme) t.scheme = AsciiLower(*t.scheme);
    return JoinUri(t);
}

std::string HostOf(std::string_view address) {
    const UriParts parts = SplitUri(address);
    if (!parts.authority) return {};
    std::string_view host = *parts.authority;
    // User information goes first, since the colon in "user:word@host:80" would otherwise be taken
    // for the one before the port.
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    // An IPv6 host has colons of its own, so it is taken up to its bracket: "[::1]:80" gives
    // "[::1]".
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        host = host.substr(0, close == std::string_view::npos ? host.size() : close + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return AsciiLower(host);
}

std::string SchemeOf(std::string_view address) {
    const UriParts parts = SplitUri(address);
    return parts.scheme ? AsciiLower(*parts.scheme) : std::string();
}

} // namespace rw
