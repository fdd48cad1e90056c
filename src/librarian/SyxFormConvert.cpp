// The librarian window's format conversion: the set turned into another model's layout,
// the patches that no longer fit opened in windows of their own, and the report of what
// the conversion could not carry over.

#include <QMdiSubWindow>

#include "conversion/ConversionErrors.h"
#include "librarian/InfoDateText.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "librarian/ValueSign.h"
#include "patchdata/Models.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/OpenWindows.h"
#include "shell/PathHelpers.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/Workspace.h"

namespace rw {

void SyxForm::ConvertTo(int16_t fmt) {
    auto report = set_.ConvertTo(fmt);
    if (!report) return;
    SetupLayout();
    SetHook();
    // A wider model's window must not reach past the workspace, out of reach.
    if (QMdiSubWindow* frame = Frame()) KeepWholeInside(*frame);
    Resize();
    UpdateCaption();
    ShowSaveFlag();
    update();
    ShowPatch(-1, 0);
    SendSelectedPatch();
    CheckMenus();
    // The patch now reads in the new model's layout, and so does its sign.
    ValueSign = ValueSignOf(set_.Current());
    // The report names each patch that left with its new number and its window.
    std::size_t next = 0;
    for (const OverflowWindow& w : OpenOverflow(report->overflowSets, report->convertedFrom))
        for (int k = 0; k < w.patches; ++k) report->overflowNames[next++].window = w.caption;
    ShowReport(*report);
}

std::vector<OverflowWindow> SyxForm::OpenOverflow(std::vector<OverflowGroup> groups, int16_t from) {
    SysDataImage sysData = EmptySysData();
    for (int i = 1; i <= SysDataLast; ++i) sysData[std::size_t(i)] = set_.SysData(i);
    PatchSet::LoadOptions o;
    o.setCreator = true;
    o.now = InfoDateNow();
    o.userName = Settings.UserName;
    std::vector<OverflowWindow> windows;
    for (OverflowGroup& g : groups) {
        OverflowWindow shown{g.model, int(g.patches.size()), {}};
        PatchSet set;
        set.MakeOverflow(std::move(g), from, sysData, o);
        const SyxForm* form = OpenSetWindow(NextSyxKey(), std::move(set));
        if (!form) break;
        shown.caption = form->Caption().toStdString();
        windows.push_back(std::move(shown));
    }
    return windows;
}

void SyxForm::ShowReport(const ConversionReport& report) {
    if (report.Clean()) {
        ShowMessage({"Format conversion complete\r\nThere were no conversion problems.",
                     MsgIcon::Information, MsgButtons::Ok, 2018});
        return;
    }
    const std::vector<uint8_t> text =
        ConversionReportText(report, set_.Patches(), set_.PatchFormat());
    // The report goes straight to its window, so a busy shared buffer can't drop it. It is
    // named by the set and the conversion's direction, so that the reports of one set's
    // conversions are told apart.
    if (DocumentWindows().Text) {
        const std::string set =
            set_.Caption(myKey_.toStdString(), FileTitle(FileName()).toStdString());
        DocumentWindows().Text(QString::fromStdString(set + " " + ModelName(report.convertedFrom) +
                                                      " to " + ModelName(set_.PatchFormat()) +
                                                      " conversion errors"),
                               text, true);
        return;
    }
    ShowMessage(
        {QString::fromLatin1(reinterpret_cast<const char*>(text.data()), qsizetype(text.size())),
         MsgIcon::Exclamation, MsgButtons::Ok, 2018});
}

} // namespace rw
