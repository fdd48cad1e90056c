/*
 * Passes a plug-in's calls on to the librarian window, testing the pointer each time because it
 * turns null when the window is destroyed or End clears it. Reads then answer 255 for a byte, 0
 * for a format or patch number, false for a question, and an empty string, array or QVariant for
 * the rest. SetData and SetSysData read the position first and write only where that read isn't
 * 255, so a true result means the byte was handed to the window.
 */
#include "plugins/PlugInOwner.h"

#include "librarian/DetailsPanel.h"

namespace rw {

namespace {

constexpr int NoByte = 255;

// What a set holds and its file and the unit take: a data byte of seven bits. Any
// other value is refused rather than cut down to another one.
bool IsDataByte(int b) {
    return b >= 0 && b <= 0x7F;
}

} // namespace

PlugInOwner::PlugInOwner(SyxForm* window) : window_(window) {}

int PlugInOwner::Data(int i, int j) const {
    return window_ ? window_->Data(i, j) : NoByte;
}

bool PlugInOwner::SetData(int i, int j, int b) {
    // A position the set has no byte at reads as 255.
    if (!window_ || !IsDataByte(b) || window_->Data(i, j) == NoByte) return false;
    // The range test above makes this cast lossless: 0x7F goes in unchanged, while 0x80 and -1
    // have already been refused.
    window_->Data(i, j, uint8_t(b));
    return true;
}

bool PlugInOwner::SaveStatus() const {
    return window_ && window_->SaveStatus();
}

void PlugInOwner::SetSaveStatus(bool shown) {
    if (window_) window_->SaveStatus(shown);
}

int PlugInOwner::PatchFormat() const {
    return window_ ? window_->PatchFormat() : 0;
}

int PlugInOwner::SysData(int i) const {
    return window_ ? window_->SysData(i) : NoByte;
}

bool PlugInOwner::SetSysData(int i, int b) {
    if (!window_ || !IsDataByte(b) || window_->SysData(i) == NoByte) return false;
    window_->SysData(i, uint8_t(b));
    return true;
}

QVariant PlugInOwner::SysInfo(int i) const {
    if (!window_) return {};
    const SysInfoValue value = window_->SysInfo(i);
    // get_if gives null when the value holds no date; std::get below would throw if it then held
    // anything but a string.
    if (const auto* date = std::get_if<InfoDate>(&value)) return *date;
    return QString::fromStdString(std::get<std::string>(value));
}

void PlugInOwner::ReSendData() {
    if (window_) window_->ReSendData();
}

bool PlugInOwner::IsVisible(int i) const {
    return window_ && window_->IsVisible(i);
}

int PlugInOwner::PatchNumber() const {
    return window_ ? window_->PatchNumber() : 0;
}

void PlugInOwner::SetPatchNumber(int i) {
    if (window_) window_->PatchNumber(i);
}

QByteArray PlugInOwner::OnePatch(int i) const {
    const PatchPtr patch = window_ ? window_->OnePatch(i) : nullptr;
    if (!patch) return {};
    const cPatch::Bytes bytes = patch->Patch();
    // This constructor copies the bytes, so the array stays valid after the local vector is gone.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QString PlugInOwner::FileName() const {
    return window_ ? window_->FileName() : QString();
}

bool PlugInOwner::SaveFile(bool saveAs) {
    return window_ && window_->SaveFile(saveAs);
}

void PlugInOwner::TransmitFile() {
    if (window_) window_->TransmitFile();
}

void PlugInOwner::ConvertTo(int fmt) {
    if (window_) window_->ConvertTo(int16_t(fmt));
}

QString PlugInOwner::Caption() const {
    return window_ ? window_->Caption() : QString();
}

QString PlugInOwner::OriPatchNum() const {
    return window_ ? window_->Details()->OriPatchNum() : QString();
}

} // namespace rw
