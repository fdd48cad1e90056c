/*
 * Makes document opening end in a librarian window through a handler stored in
 * DocumentWindows().Syx. The handler reads the set, takes its overflow out, passes the rest to
 * OpenSetWindow, opens windows for the overflow and last reports what was left out. OpenSetWindow
 * returns null until such a handler is set. Both share the area and MIDI transport kept in
 * Installed().
 */
#include "librarian/SyxFormMaker.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "librarian/LoadMessages.h"
#include "librarian/OverflowSets.h"
#include "librarian/SyxForm.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"
#include "shell/SyxForms.h"

namespace rw {

namespace {

struct Where {
    QPointer<QMdiArea> area;
    MidiTransport* midi = nullptr;
};

Where& Installed() {
    static Where where;
    return where;
}

} // namespace

SyxForm* OpenSetWindow(const QString& key, PatchSet&& set) {
    if (!DocumentWindows().Syx) return nullptr;
    // The QPointer turns null once the installed area is destroyed, so the main window's area and
    // its MIDI then take over together, as when no area was given.
    QMdiArea* into = Installed().area;
    MidiTransport* to = Installed().midi;
    if (!into) {
        MDI* mdi = MainWindow();
        if (!mdi) return nullptr;
        into = mdi->Area();
        to = &mdi->Midi();
    }
    auto* form = new SyxForm(key, to);
    QMdiSubWindow* frame = into->addSubWindow(form);
    frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // With form as context object, Qt drops the connection when form is destroyed, so the lambda
    // cannot call a deleted form.
    QObject::connect(into, &QMdiArea::subWindowActivated, form,
                     [form, frame](QMdiSubWindow* active) {
                         if (active != frame) form->Deactivate();
                     });
    SyxForms.Add(key, form);
    form->LoadSet(std::move(set));
    frame->show();
    // SetHook sizes the frame from the loaded set's layout, so it has to follow LoadSet.
    form->SetHook();
    form->setFocus();
    return form;
}

void InstallSyxForms(QMdiArea* area, MidiTransport* midi) {
    Installed() = {area, midi};
    DocumentWindows().Syx = [](const QString& key, const QString& fileName,
                               const std::vector<uint8_t>* data, bool inMemory, bool setCreator) {
        // The document is read first: one that holds no patch read whole makes no window.
        PatchSet set;
        const SyxReadReport report = SyxForm::ReadSet(set, fileName, data, inMemory, setCreator);
        const LoadSource source{inMemory && fileName.isEmpty(), FileTitle(fileName).toStdString()};
        // Only a call that passes data is refused here; with data null, an empty set still opens a
        // window.
        if (data && set.Count() == 0) {
            ShowMessage({QString::fromStdString(NothingReadableText(report, source)),
                         MsgIcon::Exclamation, MsgButtons::Ok, 0});
            return;
        }
        const std::vector<PatchPtr> homeless = set.TakeOverflow();
        // These values are read before the set is moved into the window, after which they could
        // not be relied on.
        MixedLoad mixed{set.PatchFormat(), set.Count(), set.IsConverted(), {}};
        SyxForm* form = OpenSetWindow(key, std::move(set));
        if (!form) return;
        if (!homeless.empty()) {
            mixed.windows = form->OpenOverflow(GroupOnOwnSlots(homeless), 0);
            // The file's own window is the one to work in.
            form->Frame()->mdiArea()->setActiveSubWindow(form->Frame());
        }
        if (source.fromUnit) form->ShowArrival(report.wholePatches);
        if (const std::string text = LeftOutText(report, source, mixed); !text.empty())
            ShowMessage({QString::fromStdString(text), MsgIcon::Exclamation, MsgButtons::Ok, 0});
    };
}

} // namespace rw
