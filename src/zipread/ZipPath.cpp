/*
 * Splits an archive entry's stored path for listing: "sets/sub/a.syx" gives the directory
 * "sets/sub" and the name "a.syx".
 */
#include "zipread/ZipPath.h"

namespace rw {

ZipPathParts SplitZipPath(std::string_view path) {
    path = path.substr(0, path.find('\0'));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

} // namespace rw
