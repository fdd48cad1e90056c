#include "plugins/PlugInOwner.h"

#include "librarian/DetailsPanel.h"

namespace rw {

namespace {

constexpr int NoByte = 255;

uint8_t ToByte(int b) {
    return static_cast<uint8_t>(b & 0xFF);
}

} // namespace

PlugInOwner::PlugInOwner(SyxForm* window) : window_(window) {}

int PlugInOwner::Data(int i, int j) const {
    return window_ ? window_->Data(i, j) : NoByte;
}

void PlugInOwner::SetData(int i, int j, int b) {
    if (window_) window_->Data(i, j, ToByte(b));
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

void PlugInOwner::SetSysData(int i, int b) {
    if (window_) window_->SysData(i, ToByte(b));
}

QVariant PlugInOwner::SysInfo(int i) const {
    if (!window_) return {};
    const SysInfoValue value = window_->SysInfo(i);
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
