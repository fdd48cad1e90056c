/*
 * Ties the message shown to the window it came from, and empties and hides the panel when that
 * window is destroyed or another becomes active.
 */
#include "shell/SaveStatusPanel.h"

namespace rw {

SaveStatusPanel::SaveStatusPanel(QWidget* parent) : StatusPanel(parent) {
    setObjectName("SaveStatus");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumWidth(120);
    SetWraps(true);
    hide();
}

void SaveStatusPanel::Show(QWidget* form, const QString& text) {
    // Otherwise the earlier form's end would clear the new form's message.
    disconnect(gone_);
    form_ = form;
    gone_ = connect(form, &QObject::destroyed, this, &SaveStatusPanel::Clear);
    SetWholeText(text);
    show();
}

void SaveStatusPanel::Activated(const QWidget* form) {
    if (form_ && form != form_) Clear();
}

void SaveStatusPanel::Clear() {
    disconnect(gone_);
    form_ = nullptr;
    SetWholeText({});
    hide();
}

} // namespace rw
