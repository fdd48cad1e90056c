#pragma once
// What a Rigwright plug-in is and what it is handed. This header is all a plug-in
// needs of the program; it uses QtCore only and links nothing of the program.
//
// A plug-in is a Qt plug-in library (a shared library built with Q_PLUGIN_METADATA and
// the interface id below) put into the "Plugins" folder of the user's Rigwright data
// folder. Its file name less ".so" is its base name. Its root object is a factory:
// the program creates one fresh plug-in object with Create() for every question it
// asks and for every run, and deletes it afterwards.
//
// The program calls the plug-in object by member name through Qt's meta-object
// system, so a plug-in declares only the members it has:
//
//   read with property(name), as Q_PROPERTY with READ:
//     int     Compatibility  compatible when (value & 0xFF00) >= 0x100
//     QString MenuEntry      caption of its Tools menu item (the base name without it)
//     QString About          its line in About PlugIns (the base name without it)
//     QString Version        its version there ("n/a" without it)
//
//   called with Q_INVOKABLE methods of exactly these names, in this order in a run:
//     void Owner(QObject* window)     the librarian window, an IPlugInOwner
//     void Interface(QObject* host)   the callback object, an IPlugInInterface
//     void Center(double x, double y) the main window's centre in twips
//     void Title(QString title)       window caption, " > ", selected patch's label
//     void Setup()                    the plug-in's own work and windows
//     void Quit()                     the last call of the run
//
//   and, while pedal edit is on during the run (the unit's pedals drive the plug-in):
//     void EditForwards()             the CTL pedal pressed briefly
//     void EditBackwards()            the CTL pedal held for 1.1 s
//     void EditValue(int value)       the EXP pedal moved, 0 to 127
//
// An exception thrown from any of these is caught; the run goes on with its next step.
// Setup must return only when the plug-in is done with the patch: a plug-in whose
// window stays open after Setup returns gets Quit and no more pedal calls.
//
// The two objects handed over are reached with qobject_cast to the interfaces below.
// What the callback object gave back through by-reference arguments it now returns.
// Both belong to the run they were handed to: they stay valid as long as the program
// runs, but once that run has ended (after Quit returns) they refuse every call, so a
// plug-in that keeps them for a timer or a window of its own gets the "none" answer of
// each call: 255 for a byte, 0, false, an empty text, array or value, and a write that
// does nothing and returns false.
//
// The unit takes only 7-bit values: a write or a send with an address byte, a value or
// a data byte above 7Fh is refused whole (it returns false, and nothing of it reaches
// the set, its file or the unit), and so is a message of more data bytes than
// MaxPlugInMessage, the most every MIDI output of the program carries in one piece.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtPlugin>

#define RIGWRIGHT_PLUGIN_FACTORY_IID "org.rigwright.PlugInFactory/1"

namespace rw {

// The most data bytes one MIDISendEx carries.
constexpr int MaxPlugInMessage = 2036;
// MIDISend and MIDISendEx refuse, sending nothing, a message that would leave more than
// this many milliseconds of messages waiting to go out, so that the user's next click is
// never held up for longer: a plug-in that has more to send sends it as they drain (from a
// timer, say).
constexpr int PlugInSendAheadMs = 1000;

class IPlugInFactory {
  public:
    virtual ~IPlugInFactory() = default;
    // A new plug-in object; the program owns and deletes it.
    virtual QObject* Create() = 0;
};

// The librarian window the run works on. "The selected patch" is the patch selected
// in its grid; without one, reads give 255 and writes do nothing.
class IPlugInOwner {
  public:
    virtual ~IPlugInOwner() = default;
    // Byte i of the selected patch (j = -1), or byte j of its message block i.
    virtual int Data(int i, int j = -1) const = 0;
    // Writes b (0 to 7Fh) there; a changed byte marks the patch modified and the set
    // unsaved. False, and nothing written, for any other b or where Data gives 255.
    virtual bool SetData(int i, int j, int b) = 0;
    virtual bool SaveStatus() const = 0;
    virtual void SetSaveStatus(bool shown) = 0;
    // The set's model: 3, 5 or 6.
    virtual int PatchFormat() const = 0;
    // The set's system data bytes; the write takes 0 to 7Fh as SetData does.
    virtual int SysData(int i) const = 0;
    virtual bool SetSysData(int i, int b) = 0;
    // File information i: a date (double) at 0 and 2, a text at 1, 3 and 4.
    virtual QVariant SysInfo(int i) const = 0;
    // Sends the selected patch to the unit's edit buffer again.
    virtual void ReSendData() = 0;
    // Whether position i applies to the selected patch.
    virtual bool IsVisible(int i) const = 0;
    // Two numbers in one: the count of patches in the set times 256, plus the selected
    // patch's index in the set (from 1; 0 when none is selected). Take them apart with
    // SelectedPatchIndex and PatchCount below: the selected patch's bytes are
    // OnePatch(SelectedPatchIndex(PatchNumber())).
    virtual int PatchNumber() const = 0;
    // Selects patch i of the set (1 to the count; any other i is ignored); it draws and
    // sends nothing until the run ends.
    virtual void SetPatchNumber(int i) = 0;
    // The data bytes of patch i of the set (1 to the count); empty when there is none.
    virtual QByteArray OnePatch(int i) const = 0;
    virtual QString FileName() const = 0;
    virtual bool SaveFile(bool saveAs) = 0;
    // Sends the whole set to the unit.
    virtual void TransmitFile() = 0;
    // Converts the whole set to model fmt (3, 5 or 6).
    virtual void ConvertTo(int fmt) = 0;
    virtual QString Caption() const = 0;
    // The selected patch's number and name as the window shows them.
    virtual QString OriPatchNum() const = 0;
};

// The parts of IPlugInOwner::PatchNumber: a set holds fewer than 256 patches.
inline int SelectedPatchIndex(int patchNumber) {
    return patchNumber % 256;
}
inline int PatchCount(int patchNumber) {
    return patchNumber / 256;
}

// The program's services. Addresses are the unit's data-set addresses; a model is 3, 5
// or 6.
class IPlugInInterface {
  public:
    virtual ~IPlugInInterface() = default;

    struct Text {
        QString text;
        int format = 0; // the display code that was applied
    };
    // The display text of value: format is a patch position of model, or a display code
    // given negated; without format, code is the code.
    virtual Text ValueText(int value, const QVariant& format = {}, const QVariant& model = {},
                           int code = 0) const = 0;
    // One value at addr through the live sender: data >= 0 is one byte (0 to 7Fh); data
    // with bit 15 set carries a 14-bit value v (0 to 3FFFh) as v - 0x8000 and goes out
    // as two 7-bit bytes. False, and nothing sent, for any other value, an address byte
    // above 7Fh, an unknown model, or no room within PlugInSendAheadMs.
    virtual bool MIDISend(quint32 addr, qint16 data, int model) = 0;
    // All bytes of data (1 to MaxPlugInMessage of them, each 0 to 7Fh) as one queued
    // data-set message at addr. False, and nothing sent, for an empty or longer array, a
    // byte above 7Fh, an address byte above 7Fh, an unknown model, or no room within
    // PlugInSendAheadMs.
    virtual bool MIDISendEx(quint32 addr, const QByteArray& data, int model) = 0;
    // on: keep the MIDI output open; returns whether it is open. Off: let it close.
    virtual bool SetGTUpdate(bool on, int model) = 0;
    virtual bool GTUpdate() const = 0;
    // Pedal edit on (the unit's pedals reach the plug-in; patchData unused) or off
    // (the pedal switches of patchData go back to the unit). Only while a librarian
    // window is active and when the state changes; returns the state reached, or on
    // itself when nothing was done.
    virtual bool SetGTEdit(bool on, const QByteArray& patchData, int model) = 0;
    virtual bool GTEdit() const = 0;
    // A scratch area of 3420 bytes that lasts while the program runs: reads give 255
    // outside 0 to 3419; a write there, or of b outside 0 to 255, is refused (false).
    virtual int SysData(int i) const = 0;
    virtual bool SetSysData(int i, int b) = 0;
};

} // namespace rw

Q_DECLARE_INTERFACE(rw::IPlugInFactory, RIGWRIGHT_PLUGIN_FACTORY_IID)
Q_DECLARE_INTERFACE(rw::IPlugInOwner, "org.rigwright.PlugInOwner/1")
Q_DECLARE_INTERFACE(rw::IPlugInInterface, "org.rigwright.PlugInInterface/1")
