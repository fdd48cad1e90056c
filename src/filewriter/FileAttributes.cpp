/*
 * Makes one open file's extended attributes equal to another's. Both name lists are read before
 * anything changes, then names the source lacks are removed, and last each wanted value is copied
 * over. A failure stops the work at once and leaves the target partly changed.
 */
#include "filewriter/FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "filewriter/SystemCalls.h"

namespace rw {
namespace {

// A file system without extended attributes counts as an empty list, not as a failure.
bool NotTakenHere(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP;
}

// A list or a value, read again while it grows between the calls.
template <class Read> bool ReadGrowing(Read read, std::vector<char>& out) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(std::size_t(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(std::size_t(got));
            return true;
        }
        // ERANGE means the data outgrew the buffer since its size was asked, so both calls run
        // again, four rounds at most.
        if (errno != ERANGE) return false;
    }
    return false;
}

bool Names(int fd, std::vector<std::string>& out) {
    std::vector<char> list;
    if (!ReadGrowing([fd](char* p, std::size_t n) { return Sys().ListAttributes(fd, p, n); }, list))
        return NotTakenHere(errno);
    for (std::size_t at = 0; at < list.size(); at += std::strlen(&list[at]) + 1)
        out.emplace_back(&list[at]);
    return true;
}

} // namespace

bool MatchAttributes(int from, int to) {
    std::vector<std::string> wanted, had;
    if (!Names(from, wanted) || !Names(to, had)) return false;
    // ENODATA passes, as an attribute already gone is the result wanted.
    for (const std::string& name : had)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            Sys().RemoveAttribute(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        const auto read = [&](void* p, std::size_t n) {
            return Sys().GetAttribute(from, name.c_str(), p, n);
        };
        if (!ReadGrowing(read, value) ||
            Sys().SetAttribute(to, name.c_str(), value.data(), value.size()) != 0)
            return false;
    }
    return true;
}

} // namespace rw
