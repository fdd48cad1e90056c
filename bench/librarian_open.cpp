// Time from opening a full patch set to its grid drawn: opens a 140-patch GT-6 set
// through the program's one opening road into a main window on the offscreen platform,
// paints the new librarian window at once, closes it, and reports the median of the
// runs. With --screenshot it instead shows a GT-6 and a GT-5 set side by side, one
// patch selected in each, and saves the main window as a picture.
//
//   librarian_open [runs]
//   librarian_open --screenshot picture.png
//
// The sets hold the factory patches of the model data files in the program folder.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "patchdata/ModelData.h"
#include "patchdata/SyxWriter.h"
#include "platform/RegistryStore.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

namespace {

// Every user slot of the model filled with a factory patch, as a file.
QString WriteFullSet(const QTemporaryDir& dir, int model) {
    const rw::PresetRange presets = rw::PresetSlots(model);
    rw::Bytes file;
    for (int bank = 0; bank < rw::UserBanks(model); ++bank) {
        for (int num = 0; num < rw::PatchesPerBank(model); ++num) {
            rw::cPatch p;
            p.Bank(int16_t(bank));
            p.Num(int16_t(num));
            p.PatchFormat(int16_t(model));
            const int preset = presets.firstBank + bank % presets.banks;
            for (int i = 0; i <= rw::LastPosition(model); ++i)
                p.Data(i, rw::ModelData().PresetByte(model, preset, num, i).value_or(0));
            rw::WritePatchMessages(p, model, 0x10, file);
        }
    }
    const QString path = dir.filePath(QString("full-GT-%1.syx").arg(model));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    return path;
}

rw::SyxForm* Open(const QString& path) {
    rw::OpenDocument(path, path, false, rw::DocumentByName, false);
    return qobject_cast<rw::SyxForm*>(rw::SyxForms.Windows().back());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Screenshot(rw::MDI& mdi, const QTemporaryDir& dir, const QString& picture) {
    rw::SyxForm* gt6 = Open(WriteFullSet(dir, rw::FormatGT6));
    rw::SyxForm* gt5 = Open(WriteFullSet(dir, rw::FormatGT5));
    QWidget* left = gt6->parentWidget();
    QWidget* right = gt5->parentWidget();
    left->move(0, 0);
    right->move(left->width(), 0);
    mdi.resize(left->width() + right->width() + 4, 620);
    left->resize(left->width(), 560);
    right->resize(right->width(), 560);
    gt6->PatchNumber(6); // bank 2, patch 2
    gt6->PlugInExiting();
    gt5->PatchNumber(8); // group 1, bank 2, patch 3
    gt5->PlugInExiting();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    return mdi.grab().save(picture) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!rw::LoadSysFiles(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr, "no model data files beside the program\n");
        return 2;
    }
    QTemporaryDir dir;
    rw::RegistryStore store(dir.filePath("Rigwright.conf"));
    rw::MidiSettings midi;
    rw::ReadSettings(store, rw::Settings, midi);
    rw::MDI mdi(store);
    mdi.resize(1400, 900);
    mdi.show();
    rw::InstallSyxForms();

    if (argc == 3 && std::string(argv[1]) == "--screenshot") return Screenshot(mdi, dir, argv[2]);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const QString set = WriteFullSet(dir, rw::FormatGT6);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        rw::SyxForm* form = Open(set);
        form->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (form->Set().Count() != 140) {
            std::fprintf(stderr, "the set holds %d patches\n", form->Set().Count());
            return 1;
        }
        form->parentWidget()->close();
        QApplication::processEvents();
    }
    std::printf("open of a 140-patch GT-6 set to its grid drawn: median %.2f ms of %d runs "
                "(min %.2f, max %.2f)\n",
                Median(times), runs, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    return 0;
}
