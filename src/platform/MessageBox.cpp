#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/HelpWindow.h"

namespace rw {

namespace {

MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::SaveAnywaySaveAsCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MsgAnswer Answer(QMessageBox::StandardButton b, MsgButtons buttons) {
    switch (b) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        break;
    }
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

} // namespace

QMessageBox* BuildMessageBox(const Message& message, QWidget* parent) {
    QString text = message.text;
    text.replace("\r\n", "\n");
    auto* box = new QMessageBox(BoxIcon(message.icon), "Rigwright", text,
                                BoxButtons(message.buttons), parent);
    box->setTextFormat(Qt::PlainText);
    if (message.helpTopic != 0) box->addButton(QMessageBox::Help);
    if (message.buttons == MsgButtons::Ok) box->setEscapeButton(QMessageBox::Ok);
    if (message.buttons == MsgButtons::SaveAnywaySaveAsCancel) {
        box->button(QMessageBox::Yes)->setText("Save Anyway");
        box->button(QMessageBox::No)->setText("Save As...");
        box->setDefaultButton(QMessageBox::Cancel);
    }
    return box;
}

MsgAnswer ShowMessage(const Message& message) {
    if (Handler()) return Handler()(message);
    QPointer<QMessageBox> box = BuildMessageBox(message, QApplication::activeWindow());
    // The Help button ends a box's run; the topic is shown and the box comes back.
    for (;;) {
        const int result = box->exec();
        if (box.isNull()) return Answer(QMessageBox::NoButton, message.buttons);
        const auto pressed = box->standardButton(box->clickedButton());
        if (pressed == QMessageBox::Help) {
            ShowHelpTopic(message.helpTopic, box);
            continue;
        }
        const auto chosen = pressed != QMessageBox::NoButton
                                ? pressed
                                : static_cast<QMessageBox::StandardButton>(result);
        delete box.data();
        return Answer(chosen, message.buttons);
    }
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

} // namespace rw
