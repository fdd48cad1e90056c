#pragma once
// The status bar's panel for what the last save of a set said. It names one set's file, so
// it shows only while that set's window is there and the active one; the next save's
// message takes its place. Hidden while it holds nothing.

#include <QMetaObject>
#include <QPointer>

#include "shell/StatusPanel.h"

namespace rw {

class SaveStatusPanel : public StatusPanel {
    Q_OBJECT
  public:
    explicit SaveStatusPanel(QWidget* parent);

    // form's save said text.
    void Show(QWidget* form, const QString& text);
    // form became the active window: another set's message goes.
    void Activated(const QWidget* form);

  private:
    void Clear();

    QPointer<QWidget> form_;
    QMetaObject::Connection gone_;
};

} // namespace rw
