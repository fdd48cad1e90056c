#include "librarian/SyxFormMaker.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "librarian/LoadMessages.h"
#include "librarian/SyxForm.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"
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
        // The document is read first: one that holds no patch read whole makes no window.
        PatchSet set;
        const SyxReadReport report = SyxForm::ReadSet(set, fileName, data, inMemory, setCreator);
        const LoadSource source{inMemory && fileName.isEmpty(), FileTitle(fileName).toStdString()};
        if (data && set.Count() == 0) {
            ShowMessage({QString::fromStdString(NothingReadableText(report, source)),
                         MsgIcon::Exclamation, MsgButtons::Ok, 0});
            return;
        }
        auto* form = new SyxForm(key, to);
        QMdiSubWindow* frame = into->addSubWindow(form);
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        QObject::connect(into, &QMdiArea::subWindowActivated, form,
                         [form, frame](QMdiSubWindow* active) {
                             if (active != frame) form->Deactivate();
                         });
        SyxForms.Add(key, form);
        form->LoadSet(std::move(set));
        frame->show();
        form->SetHook();
        form->setFocus();
        if (report.WorthTelling())
            ShowMessage({QString::fromStdString(LeftOutText(report, source)), MsgIcon::Exclamation,
                         MsgButtons::Ok, 0});
    };
}

} // namespace rw
