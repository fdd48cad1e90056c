/*
 * Keeps the open windows in a list by key through guarded pointers, so a window destroyed without
 * Remove reads as null and drops out of Windows and Count.
 */
#include "shell/SyxForms.h"

namespace rw {

SyxFormCollection SyxForms;
bool CloseCancelled = false;
int16_t NewFileModel = 0;

namespace {
int32_t SyxKeyCounter = 0;
}

QString NextSyxKey() {
    return QString("Syx%1").arg(++SyxKeyCounter);
}

void SyxFormCollection::Add(const QString& key, QWidget* window) {
    entries_.append({key, window});
}

void SyxFormCollection::Remove(const QString& key) {
    entries_.removeIf([&](const Entry& e) { return e.key == key; });
}

QWidget* SyxFormCollection::Item(const QString& key) const {
    // The first entry under the key decides; null means an unknown key or a window already
    // destroyed.
    for (const Entry& e : entries_)
        if (e.key == key) return e.window.data();
    return nullptr;
}

QList<QWidget*> SyxFormCollection::Windows() const {
    QList<QWidget*> out;
    for (const Entry& e : entries_)
        if (!e.window.isNull()) out.append(e.window.data());
    return out;
}

} // namespace rw
