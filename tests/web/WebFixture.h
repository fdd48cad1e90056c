#pragma once
// The served folder every web test uses, and the two local servers over it, started
// once for a test program and stopped at its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "LocalServer.h"

namespace rw::test {

// The bytes of the served patch file and archive.
const std::vector<uint8_t>& ServedSyx();
const std::vector<uint8_t>& ServedZip();
// A real GT-6 set of two patches, served at /dir/set.syx: first and second patch.
const std::vector<uint8_t>& ServedSet();
std::vector<uint8_t> ServedSetPatch(int which);
// A real archive holding that set as "inside.syx", served at /dir/sets.zip (empty when
// the program has no archive reader).
const std::vector<uint8_t>& ServedSetArchive();

// The page at /dir/page.htm links these.
inline constexpr const char* ServedPage = "<html><head><title>GT sets</title></head><body>\r\n"
                                          "<a href=patch.syx>GT-6 set</a>\r\n"
                                          "<a href=\"/sets/a%20b.zip\"></a>\r\n"
                                          "<a href=missing.syx>Missing</a>\r\n"
                                          "<a href=page2.htm>Next page</a>\r\n"
                                          "<a href=\"http://elsewhere.example/\">Elsewhere</a>\r\n"
                                          "<abbr title=x>not a link</abbr>\r\n"
                                          "</body></html>";

class WebServers {
  public:
    static WebServers& Get();
    const LocalServer& Http() const { return *http_; }
    const LocalServer& Ftp() const { return *ftp_; }

  private:
    WebServers();
    QTemporaryDir folder_;
    std::unique_ptr<LocalServer> http_;
    std::unique_ptr<LocalServer> ftp_;
};

} // namespace rw::test
