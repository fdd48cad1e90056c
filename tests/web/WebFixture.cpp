/*
 * Makes the served files and starts the HTTP and FTP servers over them. The Served functions build
 * their bytes once and return the same object on each call, so tests compare a download with
 * exactly what was written to the folder. The first WebServers::Get writes the folder and starts
 * both servers; later calls return the same pair.
 */
#include "WebFixture.h"

#include <QDir>
#include <QFile>

#include "../patchdata/SyxTestSupport.h"

#ifdef RIGWRIGHT_HAS_ARCHIVE
#include <zip.h>
#endif

namespace rw::test {

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Made on first use; stopped when the test program ends.
std::unique_ptr<WebServers> Servers;

} // namespace

const std::vector<uint8_t>& ServedSyx() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> v;
        for (int m = 0; m < 40; ++m) {
            // m is the only byte that differs between messages, so lost, repeated or swapped
            // messages show up in a comparison. It stays below 0x80, as SysEx data bytes must.
            const std::vector<uint8_t> message{0xF0, 0x41,       0x00, 0x00, 0x46, 0x12, 0x0A,
                                               0x00, uint8_t(m), 0x00, 0x10, 0x20, 0x66, 0xF7};
            v.insert(v.end(), message.begin(), message.end());
        }
        return v;
    }();
    return bytes;
}

const std::vector<uint8_t>& ServedZip() {
    static const std::vector<uint8_t> bytes{'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0,
                                            0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};
    return bytes;
}

std::vector<uint8_t> ServedSetPatch(int which) {
    // The same arguments as in ServedSet: which 0 gives (0, 1) and which 1 gives (1, 2), so the
    // result matches the first or second patch there.
    const auto patch = test::SamplePatch(6, 0, which, which + 1);
    const auto bytes = patch->Patch();
    return {bytes.begin(), bytes.end()};
}

const std::vector<uint8_t>& ServedSet() {
    static const std::vector<uint8_t> bytes =
        test::Join({test::PatchStream(*test::SamplePatch(6, 0, 0, 1), 6),
                    test::PatchStream(*test::SamplePatch(6, 0, 1, 2), 6)});
    return bytes;
}

const std::vector<uint8_t>& ServedSetArchive() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
#ifdef RIGWRIGHT_HAS_ARCHIVE
        // zip_open works on a path, so the archive is made in a temporary folder and read back,
        // and the folder goes when this function ends.
        QTemporaryDir dir;
        const std::string path = dir.filePath("sets.zip").toStdString();
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) return out;
        zip_source_t* source =
            zip_source_buffer(archive, ServedSet().data(), ServedSet().size(), 0);
        if (!source || zip_file_add(archive, "inside.syx", source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // freed here. zip_source_free accepts null.
            zip_source_free(source);
            zip_discard(archive);
            return out;
        }
        // The file is written only at this point, so it can't be read any earlier.
        if (zip_close(archive) != 0) return out;
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray all = file.readAll();
            out.assign(all.begin(), all.end());
        }
#endif
        return out;
    }();
    return bytes;
}

WebServers& WebServers::Get() {
    // The constructor is private, so std::make_unique could not call it.
    if (!Servers) Servers.reset(new WebServers);
    return *Servers;
}

WebServers::WebServers() {
    // folder_ is declared before the servers and so destroyed after them: they stop before their
    // files are removed.
    const QString root = folder_.path();
    Write(root + "/dir/page.htm", ServedPage);
    Write(root + "/dir/page2.htm", "<html><a href=page.htm>Back to the first</a></html>");
    Write(root + "/dir/page3.htm", "<html><a href=patch.syx>Third</a></html>");
    Write(root + "/dir/patch.syx", Bytes(ServedSyx()));
    Write(root + "/dir/set.syx", Bytes(ServedSet()));
    Write(root + "/dir/sets.zip", Bytes(ServedSetArchive()));
    // ServedPage links this name as a%20b.zip, which tests the decoding of the space. Its link to
    // missing.syx has no file here.
    Write(root + "/sets/a b.zip", Bytes(ServedZip()));
    Write(root + "/SETS.ZIP", Bytes(ServedZip()));
    Write(root + "/pub/ftp.syx", Bytes(ServedSyx()));
    // Each constructor waits for its server's port, so afterwards the server is either running or
    // has failed to start.
    http_ = std::make_unique<LocalServer>("http_server.py", root);
    ftp_ = std::make_unique<LocalServer>("ftp_server.py", root);
}

} // namespace rw::test
