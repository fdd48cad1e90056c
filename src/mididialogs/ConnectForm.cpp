/*
 * Lets the user pick the MIDI ports and set the device ID, pedal controllers, dump end and
 * transmit speed, holding the edits back until OK. The constructor copies the current ports into
 * the pending members, Layout builds the controls, and Fill, which needs them, lists the devices
 * and shows the settings. Picking a row changes only the pending port and name. Apply writes
 * everything into the transport's own settings, moves the ports and stores the result; reject
 * drops the edits and points the ports back at their set devices.
 */
#include "mididialogs/ConnectForm.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include "controls/CheckRadio.h"
#include "controls/HSlider.h"
#include "controls/SkinButton.h"
#include "controls/WinColour.h"
#include "midi/MidiTransport.h"
#include "mididialogs/DialogParts.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/MDI.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

constexpr int32_t SetupBack = 0xD0C0C0; // Windows colour values: blue in the high byte
constexpr int32_t SetupBorder = 0x202020;
// The two values OK writes to TxRate. Fill takes anything above 10 as standard, so 15 comes back
// as standard and 1 as faster.
constexpr int StandardRate = 15;
constexpr int FasterRate = 1;

QLabel* Title(QWidget* parent, const QString& text, const QString& tip, const QRect& twips) {
    auto* title = new QLabel(text, parent);
    title->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("QLabel { background-color: white; border: 1px solid black; }");
    title->setToolTip(tip);
    return title;
}

QListWidget* PortList(QWidget* parent, int left) {
    auto* list = new QListWidget(parent);
    list->setGeometry(TwipsRect(left, 270, 2430, 1740));
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, FromWinColour(SetupBack));
    palette.setColor(QPalette::Text, Qt::black);
    list->setPalette(palette);
    return list;
}

// Said over an empty port list, so that the user knows the list is not still filling.
QLabel* NoPortNote(QListWidget* list, const QString& text) {
    // A sibling of the list, not its child, so it is placed by the list's own geometry and raised
    // to lie over it.
    auto* note = new QLabel(text, list->parentWidget());
    note->setGeometry(list->geometry().adjusted(8, 8, -8, -8));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // Clicks go through the note to what lies beneath.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->raise();
    return note;
}

HSlider* Slider(QWidget* parent, int top, int16_t max, int16_t format) {
    auto* slider = new HSlider(parent);
    slider->setGeometry(TwipsRect(6090, top, 2565, 315));
    slider->SetMax(max);
    slider->SetTFormat(format);
    slider->SetTickColour("0");
    slider->SetBackColour(QString::fromStdString(WinColourText(SetupBack)));
    return slider;
}

QLabel* RightLabel(QWidget* parent, const QString& text, int left, int top, int right) {
    auto* label = PlaceLabel(parent, text, left, top);
    // Right and left are both edges in twips: 5040 to 6030 gives a label 990 wide, whose text ends
    // at the slider's side.
    label->setFixedWidth(TwipsToPixelsX(right - left));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

// 31 gives 30, 33 gives 31 and 95 gives 93. Controller 32 has no position of its own and falls on
// 30, the place of 31.
int CCToSlider(int32_t cc) {
    return cc <= 31 ? cc - 1 : cc - 2;
}

// The inverse for the slider's range: 30 gives 31, then one more is added, so 31 gives 33 and 93
// gives 95.
int32_t SliderToCC(int value) {
    return value + 1 + (value > 30 ? 1 : 0);
}

ConnectForm::ConnectForm(MidiTransport& midi, RegistryStore& store, QWidget* owner)
    : QDialog(owner), midi_(midi), store_(store) {
    const MidiSettings& s = midi_.Settings();
    // Starting from the current ports means that OK without touching the lists keeps them.
    pendingOutPort_ = s.MidiOutPortID;
    pendingOutName_ = s.MidiOutPortName;
    pendingInPort_ = s.MidiInPortID;
    pendingInName_ = s.MidiInPortName;
    SetUpDialog(this, "MIDI connections...", 8865, 2745, false);
    Layout();
    Fill();
}

void ConnectForm::Layout() {
    const QColor back = FromWinColour(SetupBack);
    // The backgrounds come first because later children of the same parent stack above earlier
    // ones.
    PlaceBox(this, QRect(5040, 60, 3795, 1950), back, FromWinColour(SetupBorder));
    PlaceBox(this, QRect(60, 1980, 2430, 720), back);
    PlaceBox(this, QRect(2550, 1980, 2430, 720), back);

    Title(this, "MIDI input ports", "Select the computers MIDI input port",
          QRect(60, 30, 2430, 255));
    Title(this, "MIDI output ports", "Select the computers MIDI output port",
          QRect(2550, 30, 2430, 255));
    Title(this, "MIDI setup", QString(), QRect(5040, 30, 3795, 255));
    list1_ = PortList(this, 60);
    list2_ = PortList(this, 2550);
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when no item is current, and there is no item to read then.
        if (row < 0) return;
        // Fill adds a row for each input device, so the row is the device index.
        pendingInPort_ = static_cast<int16_t>(row);
        pendingInName_ = list1_->item(row)->text().toStdString();
    });
    connect(list2_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        // Output rows can skip devices, so the index is kept with the item. If device 0 is
        // filtered out and 1 and 2 are listed, rows 0 and 1 carry 1 and 2.
        pendingOutPort_ = static_cast<int16_t>(list2_->item(row)->data(Qt::UserRole).toInt());
        pendingOutName_ = list2_->item(row)->text().toStdString();
    });

    RightLabel(this, "Device ID", 4710, 510, 6030);
    deviceId_ = Slider(this, 450, 31, -5);
    auto* line = new QFrame(this);
    line->setGeometry(TwipsRect(5130, 930, 8760 - 5130, 15));
    line->setStyleSheet("QFrame { background-color: black; border: none; }");
    RightLabel(this, "CTL CC#", 5040, 1110, 6030);
    // 93 is the slider value of controller 95, the highest that SliderToCC gives here.
    ctl_ = Slider(this, 1050, 93, -14);
    RightLabel(this, "EXP CC#", 5040, 1560, 6030);
    exp_ = Slider(this, 1500, 93, -14);

    autoDetect_ = new CheckRadio(this);
    autoDetect_->setObjectName("Check1");
    autoDetect_->move(TwipsToPixelsX(180), TwipsToPixelsY(2130));
    PlaceLabel(this, "Auto-detect end of Bulk Dump", 450, 2130, 1425, 465);
    standard_ = new CheckRadio(this);
    faster_ = new CheckRadio(this);
    for (CheckRadio* option : {standard_, faster_}) {
        option->setObjectName("CheckRadio1");
        option->SetOptionGroup(true);
    }
    standard_->SetIndex(0);
    faster_->SetIndex(1);
    standard_->move(TwipsToPixelsX(2670), TwipsToPixelsY(2130));
    faster_->move(TwipsToPixelsX(2670), TwipsToPixelsY(2370));
    PlaceLabel(this, "Standard transmit speed", 2940, 2130);
    PlaceLabel(this, "Faster transmit speed", 2940, 2370);
    // The starting choice; Fill switches to standard only for a rate above 10.
    faster_->SetValue(true);

    ok_ = PlaceButton(this, "OK", 6435, 2280);
    cancel_ = PlaceButton(this, "Cancel", 7755, 2280);
    // The result is dropped: when Apply returns false it has not called accept, and so the dialog
    // stays open.
    connect(ok_, &Button65x25::Click, this, [this] { Apply(); });
    connect(cancel_, &Button65x25::Click, this, &ConnectForm::reject);
}

void ConnectForm::Fill() {
    midi_.RenewMidiPorts(); // a restarted MIDI system lists its devices of now
    const MidiSettings& s = midi_.Settings();
    IMidiIn& in = midi_.InputPort();
    IMidiOut& out = midi_.OutputPort();
    // A name can be read only for the device the port points at, so the port is pointed at each in
    // turn and put back further down.
    for (int i = 0; i < in.DeviceCount(); ++i) {
        in.SetDeviceIndex(i);
        list1_->addItem(QString::fromStdString(in.DeviceName()));
    }
    // With no input device at all the choice itself is given up, and OK then stores no port. A
    // chosen device that is merely missing among others keeps its place.
    if (in.DeviceCount() == 0) {
        pendingInPort_ = NoMidiPort;
        pendingInName_.clear();
    }
    for (int j = 0; j < out.DeviceCount(); ++j) {
        out.SetDeviceIndex(j);
        if (out.Technology() != MidiPortTechnology) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(out.DeviceName()), list2_);
        item->setData(Qt::UserRole, j);
    }
    // Counts devices, not rows: if there are outputs but the filter drops them all, the note
    // appears and the former choice stays.
    if (out.DeviceCount() == 0) {
        pendingOutPort_ = NoMidiPort;
        pendingOutName_.clear();
    }
    if (list1_->count() == 0) inputNote_ = NoPortNote(list1_, "No MIDI input port was found.");
    if (list2_->count() == 0) outputNote_ = NoPortNote(list2_, "No MIDI output port was found.");
    // Listing selected every device in turn; an open port stays on its own device, and
    // the chosen one is selected again so that nothing reopens what need not move.
    if (s.MidiInPortID != NoMidiPort) in.SetDeviceIndex(s.MidiInPortID);
    if (s.MidiOutPortID != NoMidiPort) out.SetDeviceIndex(s.MidiOutPortID);

    // A chosen device the lists do not hold now (the unit is off) shows no other device
    // as chosen, and stays chosen unless the user picks another.
    const auto chosen = [](const QListWidgetItem* item, const std::string& name) {
        return name.empty() || item->text().toStdString() == name;
    };
    // The range is tested before the item is fetched, since the set index may lie past the end of
    // the list.
    if (pendingInPort_ != NoMidiPort && s.MidiInPortID >= 0 && s.MidiInPortID < list1_->count() &&
        chosen(list1_->item(s.MidiInPortID), s.MidiInPortName))
        list1_->setCurrentRow(s.MidiInPortID);
    if (pendingOutPort_ != NoMidiPort) {
        for (int row = 0; row < list2_->count(); ++row) {
            const QListWidgetItem* item = list2_->item(row);
            if (item->data(Qt::UserRole).toInt() != s.MidiOutPortID ||
                !chosen(item, s.MidiOutPortName))
                continue;
            // This runs the selection handler, which writes the same port back and fills in a name
            // that was empty.
            list2_->setCurrentRow(row);
            break;
        }
    }

    autoDetect_->SetValue(s.BulkRxMode);
    deviceId_->SetValue(s.DeviceID);
    ctl_->SetValue(CCToSlider(s.CTLCC));
    exp_->SetValue(CCToSlider(s.PDLCC));
    if (s.TxRate > 10) standard_->SetValue(true);
}

// Asks only when a dump is arriving and the pending input differs from the current one; changing
// other settings does not disturb a receive.
bool ConnectForm::MayMoveInput() {
    if (!midi_.BulkReceiving() || pendingInPort_ == midi_.Settings().MidiInPortID) return true;
    // Moving the input would cut a receive off: the user decides, and a receive that
    // ends keeps what has arrived.
    const Message question{"A bulk dump is being received on the MIDI input.\r\n"
                           "Moving the input ends it now; what has arrived so far opens "
                           "as a new patch set.",
                           MsgIcon::Question, MsgButtons::OkCancel, 0};
    return ShowMessage(question) == MsgAnswer::Ok;
}

bool ConnectForm::Apply() {
    // Before any write, so a refusal leaves settings, ports and registry as they were.
    if (!MayMoveInput()) return false;
    MidiSettings& s = midi_.Settings();
    // This is the transport's own settings object. The ports and names go in before the two moves,
    // which take no arguments and go by what is set.
    s.MidiOutPortID = pendingOutPort_;
    s.MidiInPortID = pendingInPort_;
    s.MidiOutPortName = pendingOutName_;
    s.MidiInPortName = pendingInName_;
    midi_.MoveMidiIn();
    midi_.MoveMidiOut();
    // With no device named the transport leaves a port alone: one still open would stay
    // open behind an empty status panel.
    if (s.MidiInPortID == NoMidiPort && midi_.InputPort().IsOpen()) midi_.InputPort().Close();
    if (s.MidiOutPortID == NoMidiPort && midi_.OutputPort().IsOpen()) midi_.OutputPort().Close();
    // The clamp keeps the value within the slider's 0 to 31 before it is narrowed to a byte.
    s.DeviceID = static_cast<uint8_t>(std::clamp<int32_t>(deviceId_->Value(), 0, 31));
    s.CTLCC = SliderToCC(ctl_->Value());
    s.PDLCC = SliderToCC(exp_->Value());
    s.BulkRxMode = autoDetect_->Value();
    s.TxRate = standard_->Value() ? StandardRate : FasterRate; // the pump takes it at its next tick
    // Reads the settings back, so it has to follow all the assignments above.
    Store();
    CheckMenus();
    accept();
    return true;
}

void ConnectForm::Store() {
    const MidiSettings& s = midi_.Settings();
    // The braces widen the narrower numbers to 32 bits and would not compile for a type that could
    // lose digits. Index and name are stored together because Fill needs both to recognise a
    // device.
    SetRegistryValue(store_, "Output", "Port ID", int32_t{s.MidiOutPortID});
    SetRegistryValue(store_, "Output", "Port Name", s.MidiOutPortName, false);
    SetRegistryValue(store_, "Input", "Port ID", int32_t{s.MidiInPortID});
    SetRegistryValue(store_, "Input", "Port Name", s.MidiInPortName, false);
    SetRegistryValue(store_, "Input", "GT3 Device ID", int32_t{s.DeviceID});
    // The flag is stored as -1 for on and 0 for off.
    SetRegistryValue(store_, "Input", "Bulk Rx Mode", int32_t{s.BulkRxMode ? -1 : 0});
    SetRegistryValue(store_, "Input", "CTLCC", s.CTLCC);
    SetRegistryValue(store_, "Input", "PDLCC", s.PDLCC);
    SetRegistryValue(store_, "Multi", "TxRate", s.TxRate);
}

// The settings were not written, so there are none to undo; the pending members are simply not
// used. Only the device indexes are set again, and a port with no device chosen is left alone.
void ConnectForm::reject() {
    const MidiSettings& s = midi_.Settings();
    if (s.MidiInPortID != NoMidiPort) midi_.InputPort().SetDeviceIndex(s.MidiInPortID);
    if (s.MidiOutPortID != NoMidiPort) midi_.OutputPort().SetDeviceIndex(s.MidiOutPortID);
    CheckMenus();
    QDialog::reject();
}

QString ConnectForm::InputNote() const {
    return inputNote_ ? inputNote_->text() : QString();
}

QString ConnectForm::OutputNote() const {
    return outputNote_ ? outputNote_->text() : QString();
}

void ConnectForm::CheckMenus() {
    // Without a main window there are no menus to bring up to date.
    if (MDI* mdi = MainWindow()) mdi->CheckFileMenus(this, 0);
}

} // namespace rw
