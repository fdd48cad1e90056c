// Memory held after a large file: writes a patch set of one GT-6 patch followed by a
// large run of bytes outside any message, opens it through the program's one opening
// road into a main window on the offscreen platform, closes the window, and prints
// the process's resident memory before the open, while the window is open and after
// it closed. The shared file buffer must give its memory back once the window is made.
//
//   buffer_memory [MiB]      (the size of the file, 1024 when not given)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "patchdata/ModelData.h"
#include "patchdata/SyxWriter.h"
#include "platform/RegistryStore.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

namespace {

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One patch, then mebibytes of zero bytes, written a chunk at a time so that making
// the file holds no memory of its own.
bool WriteLargeSet(const QString& path, long mebibytes) {
    rw::cPatch p;
    p.PatchFormat(rw::FormatGT6);
    rw::Bytes head;
    rw::WritePatchMessages(p, rw::FormatGT6, 0x10, head);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(reinterpret_cast<const char*>(head.data()), qint64(head.size()));
    const QByteArray chunk(1024 * 1024, '\0');
    for (long i = 0; i < mebibytes; ++i)
        if (out.write(chunk) != chunk.size()) return false;
    return out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!rw::LoadSysFiles(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr, "no model data files beside the program\n");
        return 2;
    }
    const long mebibytes = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1024;
    QTemporaryDir dir;
    rw::RegistryStore store(dir.filePath("Rigwright.conf"));
    rw::MidiSettings midi;
    rw::ReadSettings(store, rw::Settings, midi);
    rw::MDI mdi(store);
    mdi.show();
    rw::InstallSyxForms();
    const QString path = dir.filePath("large.syx");
    if (!WriteLargeSet(path, mebibytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    QApplication::processEvents();

    const double before = ResidentMiB();
    rw::OpenDocument(path, path, false, rw::DocumentByName, false);
    if (rw::SyxForms.Windows().empty()) {
        std::fprintf(stderr, "the set opened no window\n");
        return 1;
    }
    auto* form = qobject_cast<rw::SyxForm*>(rw::SyxForms.Windows().back());
    QApplication::processEvents();
    const double open = ResidentMiB();
    form->parentWidget()->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double after = ResidentMiB();
    QFile::remove(path);

    std::printf("a %ld MiB patch set: resident %.0f MiB before the open, %.0f MiB with its "
                "window open, %.0f MiB after the window closed (file buffer capacity %zu "
                "bytes)\n",
                mebibytes, before, open, after, rw::FileBuffer.capacity());
    return 0;
}
