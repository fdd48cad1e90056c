#include "librarian/SyxFormMaker.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "librarian/SyxForm.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/SyxForms.h"

namespace rw {

void InstallSyxForms(QMdiArea* area, MidiTransport* midi) {
    DocumentWindows().Syx = [area, midi](const QString& key, const QString& fileName,
                                         const std::vector<uint8_t>* data, bool inMemory,
                                         bool setCreator) {
        QMdiArea* into = area;
        MidiTransport* to = midi;
        if (!into) {
            MDI* mdi = MainWindow();
            if (!mdi) return;
            into = mdi->Area();
            to = &mdi->Midi();
        }
        auto* form = new SyxForm(key, to);
        QMdiSubWindow* frame = into->addSubWindow(form);
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        QObject::connect(into, &QMdiArea::subWindowActivated, form,
                         [form, frame](QMdiSubWindow* active) {
                             if (active != frame) form->Deactivate();
                         });
        SyxForms.Add(key, form);
        form->LoadSyxFile(fileName, data, inMemory, setCreator);
        frame->show();
        form->SetHook();
        form->setFocus();
    };
}

} // namespace rw
