// The patch editor over a sample patch read from the shipped model data's preset slots,
// on a block of choice, with the pedal edit lamp lit so that every part of the frame
// shows. Without --screenshot the window stays up until closed.

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>

#include "editor/EditForm.h"
#include "patchdata/ModelData.h"
#include "sample/SampleOwner.h"

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addOptions({{"model", "Model code: 3, 5 or 6.", "code", "3"},
                     {"block", "Block to show.", "index", "0"},
                     {"screenshot", "Write the window to this PNG file and end.", "file"}});
    args.process(app);
    if (!rw::LoadSysFiles(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr, "no model data beside the program\n");
        return 1;
    }
    const int model = args.value("model").toInt();
    rw::SampleOwner owner(model);

    rw::EditForm editor(nullptr);
    editor.ApplyShape();
    editor.SetSource(owner, owner.patch);
    editor.OnOff2_Click(int16_t(args.value("block").toInt()));
    editor.setWindowTitle("Editing sample");
    editor.show();
    editor.LED()->show(); // after the show, which shows it only in pedal edit
    if (args.isSet("screenshot")) {
        QTimer::singleShot(300, &editor, [&] {
            editor.grab().save(args.value("screenshot"));
            app.quit();
        });
    }
    return app.exec();
}
