#include "platform/MessageBox.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "patchdata/DigitGroups.h"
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
    case MsgButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::SaveAnywaySaveAsCancel:
    case MsgButtons::TryAgainSaveAsCancel:
    case MsgButtons::TryAgainOpenBackupCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::RestoreOpenBackupOpenAsItIs:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::OpenBackupOpenAsItIs:
        return QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel;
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

QString Grouped(qsizetype n) {
    return QString::fromStdString(GroupedDigits(uint64_t(n)));
}

// The line's start and end around a count of what was left out, in about n characters.
QString Shortened(const QString& line, qsizetype n) {
    const qsizetype first = n * 2 / 3, last = n / 4;
    return line.left(first) + " \u2026 " + Grouped(line.size() - first - last) +
           " more characters \u2026 " + line.right(last);
}

// Text a box on this screen can show whole, with its buttons in reach: a line wider than
// the screen keeps its start and end, and of more lines than its height holds the first
// ones and the last one stay, with how many were left out between them.
QString FitToScreen(const QString& text, const QFontMetrics& metrics, const QRect& screen) {
    const qsizetype lineChars =
        std::max(40, screen.width() * 3 / 4 / std::max(1, metrics.averageCharWidth()));
    const int wrapWidth = std::max(100, std::min(500, screen.width() / 2)); // as the box wraps
    const int budget = std::max(4, (screen.height() - 160) / std::max(1, metrics.lineSpacing()));
    QStringList lines = text.split('\n');
    const auto cost = [&](const QString& line) {
        return std::max(1, (metrics.horizontalAdvance(line) + wrapWidth - 1) / wrapWidth);
    };
    int total = 0;
    for (QString& line : lines) {
        if (line.size() > lineChars) line = Shortened(line, lineChars);
        if (total <= budget) total += cost(line);
    }
    if (total <= budget) return lines.join('\n');
    QStringList kept;
    int used = cost(lines.last()) + 1;
    qsizetype k = 0;
    for (; k + 1 < lines.size() && used + cost(lines[k]) <= budget; ++k) {
        used += cost(lines[k]);
        kept << lines[k];
    }
    kept << "\u2026 " + Grouped(lines.size() - 1 - k) + " more lines \u2026" << lines.last();
    return kept.join('\n');
}

} // namespace

QMessageBox* BuildMessageBox(const Message& message, QWidget* parent) {
    QString text = message.text;
    text.replace("\r\n", "\n");
    auto* box = new QMessageBox(BoxIcon(message.icon), "Rigwright", QString(),
                                BoxButtons(message.buttons), parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    box->setText(screen ? FitToScreen(text, box->fontMetrics(), screen->availableGeometry())
                        : text);
    box->setTextFormat(Qt::PlainText);
    if (message.helpTopic != 0) box->addButton(QMessageBox::Help);
    if (message.buttons == MsgButtons::Ok) box->setEscapeButton(QMessageBox::Ok);
    // Qt would take No for Escape and the close button: a box whose answers all do
    // something is left, as one with a Cancel is, by an answer that does nothing.
    if (message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoDefaultNo) {
        QPushButton* none = box->addButton(QString(), QMessageBox::RejectRole);
        none->setObjectName("NoAnswer");
        none->hide();
        box->setEscapeButton(none);
    }
    // Their texts say what they do; the Yes, No and OK icons would not.
    const auto name = [box](QMessageBox::StandardButton button, const char* text) {
        box->button(button)->setText(text);
        box->button(button)->setIcon(QIcon());
    };
    if (message.buttons == MsgButtons::YesNoDefaultNo) box->setDefaultButton(QMessageBox::No);
    if (message.buttons == MsgButtons::SaveAnywaySaveAsCancel) {
        name(QMessageBox::Yes, "Save Anyway");
        name(QMessageBox::No, "Save As...");
        box->setDefaultButton(QMessageBox::Cancel);
    }
    if (message.buttons == MsgButtons::RestoreOpenBackupOpenAsItIs)
        name(QMessageBox::Yes, "Restore");
    if (message.buttons == MsgButtons::RestoreOpenBackupOpenAsItIs ||
        message.buttons == MsgButtons::OpenBackupOpenAsItIs) {
        name(QMessageBox::No, "Open Backup");
        name(QMessageBox::Ok, "Open As It Is");
        box->setDefaultButton(QMessageBox::Cancel);
    }
    if (message.buttons == MsgButtons::TryAgainSaveAsCancel ||
        message.buttons == MsgButtons::TryAgainOpenBackupCancel) {
        name(QMessageBox::Yes, "Try Again");
        name(QMessageBox::No,
             message.buttons == MsgButtons::TryAgainSaveAsCancel ? "Save As..." : "Open Backup");
        box->setDefaultButton(QMessageBox::Yes);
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
        // The answer that does nothing is no standard button: it counts as Cancel.
        const auto chosen = pressed != QMessageBox::NoButton || box->clickedButton()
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
