/*
 * Builds the librarian window and keeps what surrounds the grid in step with the PatchSet it
 * holds: the details panel, the import notices, the save flag, the caption and the unit's edit
 * buffer. A file enters through LoadSyxFile, which reads into a local set and hands it to LoadSet;
 * there the window is laid out for the set's model before a patch is shown or the window
 * activated. The writing members pass the change to the set first and then read its save status
 * back. ShowPatch only shows and SendSelectedPatch only transmits, so code that needs both calls
 * them one after the other.
 */
#include "librarian/SyxForm.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "controls/FitText.h"
#include "conversion/ConversionErrors.h"
#include "librarian/DetailsPanel.h"
#include "librarian/InfoDateText.h"
#include "librarian/PatchInfoForm.h"
#include "librarian/SideButton.h"
#include "librarian/SystemDataViewers.h"
#include "librarian/SyxFormMaker.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "patchdata/AddressMap.h"
#include "patchdata/Models.h"
#include "platform/MessageBox.h"
#include "setsave/SaveMessages.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/MidiDialogs.h"
#include "shell/PathHelpers.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WhatsThisHelp.h"
#include "shell/WheelNotches.h"
#include "shell/WindowCaptions.h"

namespace rw {

SyxForm::SyxForm(const QString& myKey, MidiTransport* midi, QWidget* parent)
    : QWidget(parent), myKey_(myKey), midi_(midi), vScroll_(new QScrollBar(Qt::Vertical, this)),
      details_(new DetailsPanel(this)), detailsButton_(new SideButton("Details", this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpTopic(*this, SetWindowTopic);
    setFont(DesignFont(font()));
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // The bar must not take the keyboard from the window, whose keyPressEvent handles Enter, Space
    // and the page keys.
    vScroll_->setFocusPolicy(Qt::NoFocus);
    vScroll_->setMinimum(0);
    vScroll_->setPageStep(6);
    // Scrolling moves no widgets: paintEvent takes the bar's value as the first row shown, so a
    // new value needs just a repaint.
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    // One notch is one bank row anywhere in the window, the scroll bar included; a turn
    // away from the user shows earlier rows.
    RouteWheel(*this, [this](int notches) { vScroll_->setValue(vScroll_->value() - notches); });

    for (int k = 0; k < 5; ++k) {
        auto* h = new QLabel(QString("Patch %1").arg(k + 1), this);
        h->setAlignment(Qt::AlignCenter);
        h->setStyleSheet(k < 4 ? "color: #e0e0ff;" : "color: #d0d0ff;");
        headers_[std::size_t(k)] = h;
    }
    // Indexes 0, 1 and 2 stand for GT-3, GT-5 and GT-6; ShowPatch picks a notice by the same
    // order.
    for (int k = 0; k < 3; ++k) {
        auto* n = new QLabel(QString("Patch imported from GT-%1")
                                 .arg(k == 0   ? 3
                                      : k == 1 ? 5
                                               : 6),
                             this);
        n->setStyleSheet("color: #ffe0a0;");
        n->hide();
        notices_[std::size_t(k)] = n;
    }
    detailsButton_->hide();
    connect(detailsButton_, &SideButton::Clicked, this, [this] { ButtonAction(4); });
    connect(details_, &DetailsPanel::ButtonClicked, this, &SyxForm::ButtonAction);
    connect(details_, &DetailsPanel::SaveFlagClicked, this, [this] { SaveFile(true); });
    SetupDragAndDrop();
    hPage_ = new QScrollBar(Qt::Horizontal, this);
    vPage_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* page : {hPage_, vPage_}) {
        page->setFocusPolicy(Qt::NoFocus);
        page->hide();
        connect(page, &QScrollBar::valueChanged, this, &SyxForm::ScrollPage);
    }
    resize(sizeHint()); // the GT-3 layout until a set is loaded
    // From here on resizeEvent runs Resize, which needs the page bars, strips and Details button
    // made above.
    isLoading_ = false;
}

SyxForm::~SyxForm() = default;

// Null when there is no parent or the parent is not an MDI frame, so test the result before use.
QMdiSubWindow* SyxForm::Frame() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// The flag is read back from the set instead of being decided here, so the panel shows whatever
// status the write left. The other writing members do the same.
void SyxForm::Data(int i, int j, uint8_t b) {
    set_.Data(i, j, b);
    ShowSaveFlag();
}

void SyxForm::SaveStatus(bool shown) {
    set_.SaveStatus(shown);
    ShowSaveFlag();
}

void SyxForm::SysData(int i, uint8_t b) {
    set_.SysData(i, b);
    ShowSaveFlag();
}

void SyxForm::SysInfo(int i, const SysInfoValue& d) {
    set_.SysInfo(i, d);
    ShowSaveFlag();
}

void SyxForm::ShowSaveFlag() {
    details_->SetSaveFlag(set_.SaveStatus());
}

void SyxForm::SendSelectedPatch() {
    const cPatch* p = set_.Current();
    if (!p || !midi_) return;
    // The set's format picks both the address and the send routine, so the two have to stay
    // matched. A format outside the three sends nothing.
    const uint32_t address = EditBuffer(set_.PatchFormat());
    switch (set_.PatchFormat()) {
    case FormatGT3:
        midi_->SendGT3Patch(*p, address);
        break;
    case FormatGT5:
        midi_->SendGT5Patch(*p, address);
        break;
    case FormatGT6:
        midi_->SendGT6Patch(*p, address);
        break;
    default:
        break;
    }
}

void SyxForm::PlugInExiting() {
    // Also reached when the patch editor opened from the grid returns. The set says whether there
    // is anything to refresh; on false nothing is drawn or sent.
    if (set_.PlugInExiting()) {
        update(); // a plug-in may have moved the selection: the old cell is drawn again too
        ShowPatch(-1, 0);
        SendSelectedPatch();
    }
}

void SyxForm::LoadSyxFile(const QString& fileName, const std::vector<uint8_t>* bytes,
                          bool alreadyInMemory, bool setCreator) {
    // The window's own set stays untouched until the new one has been read. The read report is
    // dropped here; a caller that wants it uses ReadSet and LoadSet directly.
    PatchSet set;
    ReadSet(set, fileName, bytes, alreadyInMemory, setCreator);
    LoadSet(std::move(set));
}

SyxReadReport SyxForm::ReadSet(PatchSet& set, const QString& fileName,
                               const std::vector<uint8_t>* bytes, bool alreadyInMemory,
                               bool setCreator) {
    PatchSet::LoadOptions o;
    o.alreadyInMemory = alreadyInMemory;
    o.setCreator = setCreator;
    o.now = InfoDateNow();
    o.userName = Settings.UserName;
    o.newFileModel = NewFileModel;
    // The stamp goes only with bytes being loaded now, not with a new empty set or one already in
    // memory.
    if (bytes && !alreadyInMemory) o.stamp = FileBufferStamp;
    // A file is known by where it is, whatever the working folder becomes.
    const QString name = alreadyInMemory || fileName.isEmpty() ? fileName : AbsolutePath(fileName);
    return set.Load(NameBytes(name).toStdString(), bytes, o);
}

void SyxForm::LoadSet(PatchSet&& set) {
    set_ = std::move(set);
    // A drag source is kept as a cell number, which would mark an unrelated cell of the new set.
    drag_ = {};
    // Must follow the move above, since the column places and the row count come from the new
    // set's model.
    SetupLayout();
    UpdateCaption();
    ShowSaveFlag();
    ShowPatch(-1, 0); // a set just read has no selection: nothing goes to the unit
    Activate();
}

void SyxForm::UpdateCaption() {
    const std::string title = CaptionTitle(FileName(), DiskFile(), this).toStdString();
    setWindowTitle(QString::fromStdString(set_.Caption(myKey_.toStdString(), title)));
}

void SyxForm::LetGoOfFile() {
    set_.LetGoOfFile();
    UpdateCaption();
    ShowSaveFlag();
}

void SyxForm::TransmitFile() {
    if (set_.Count() > 0 && MidiDialogs().BulkSend) MidiDialogs().BulkSend(this);
}

void SyxForm::ShowArrival(int wholePatches) {
    // A dump of the upper banks alone would open on empty cells: its first patch goes to
    // the first row shown, or as near it as the grid scrolls.
    if (const PatchPtr first = set_.OnePatch(1)) vScroll_->setValue(set_.BankRow(first->Bank()));
    if (MDI* mdi = MainWindow())
        mdi->ShowSaveStatus(this, QString::fromStdString(ArrivedText(wholePatches)));
}

void SyxForm::CheckMenus() {
    // An empty set reports format 0 whatever its model.
    if (MDI* mdi = MainWindow()) mdi->CheckFileMenus(this, set_.Count() ? set_.PatchFormat() : 0);
}

void SyxForm::Activate() {
    // ValueSign is shared by the windows, so the one becoming active sets it from its own patch.
    // With none selected the old value stays.
    if (const cPatch* p = set_.Current()) ValueSign = ValueSignOf(p);
    if (set_.Activate()) SendSelectedPatch();
    CheckMenus();
}

// Redraws a single cell. Code that moves the selection must redraw the old cell itself, as the
// mouse and key handlers do, or the old highlight stays on screen.
void SyxForm::ShowPatch(int row, int col) {
    const cPatch* p = set_.Current();
    details_->SetModel(set_.PatchFormat());
    if (!p) {
        set_.ClearSelection();
        details_->ClearDetails();
        for (QLabel* n : notices_) n->hide();
        detailsButton_->hide();
    } else {
        details_->ShowDetails(QString::fromStdString(p->Number() + ": " + p->Name()),
                              DetailsOf(*p, set_.PatchFormat()));
        const ImportNotice notice = NoticeOf(*p);
        // The three tests compare one value with different models, so at most one notice shows and
        // they can share one place.
        notices_[0]->setVisible(notice.fromModel == FormatGT3);
        notices_[1]->setVisible(notice.fromModel == FormatGT5);
        notices_[2]->setVisible(notice.fromModel == FormatGT6);
        detailsButton_->setVisible(notice.details);
    }
    // With row -1 and no current patch, no cell is redrawn.
    if (row != -1)
        DrawPatchCell(set_.BankRow(row), col);
    else if (p)
        DrawPatchCell(set_.BankRow(p->Bank()), p->Num());
}

void SyxForm::ButtonAction(int index) {
    const cPatch* p = set_.Current();
    // Without a selected patch the forms still open, with default details; only the conversion
    // text below needs a patch.
    const PatchDetails d = p ? DetailsOf(*p, set_.PatchFormat()) : PatchDetails{};
    switch (index) {
    case DetailsPanel::Globals: {
        GlobalsForm w;
        w.SetInfo(*this);
        w.ShowModal();
        break;
    }
    case DetailsPanel::Harmonist: {
        HarmonistForm w;
        w.SetInfo(*this, d.userScale1, d.userScale2);
        w.ShowModal();
        break;
    }
    case DetailsPanel::AutoRiff: {
        AutoRiffForm w;
        w.SetInfo(*this, d.userPhrase);
        w.ShowModal();
        break;
    }
    case DetailsPanel::Info: {
        PatchInfoForm w;
        w.SetInfo(*this);
        w.ShowModal();
        break;
    }
    default:
        if (!p) return;
        ShowMessage({QString::fromStdString(ConversionErrorText(p->ErrorFlags())),
                     MsgIcon::Information, MsgButtons::Ok, 2003});
        break;
    }
    // A modal form or message takes the focus; without this the grid's keys would not work until
    // the next click.
    setFocus();
}

} // namespace rw
