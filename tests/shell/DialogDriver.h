#pragma once
// Drives a modal dialog that a command is about to run: act is called once the dialog
// is the active modal widget, inside its own event loop. A watch that found no dialog
// keeps looking until StopDialogWatches, so a test that may open none stops its own.

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

template <typename Dialog> void WhenShown(std::function<void(Dialog&)> act) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName("DialogWatch");
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

inline void StopDialogWatches() {
    for (QTimer* watch : QCoreApplication::instance()->findChildren<QTimer*>(
             "DialogWatch", Qt::FindDirectChildrenOnly))
        delete watch;
}

inline QLineEdit* NameBox(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>("fileNameEdit");
}

inline QComboBox* TypeBox(QFileDialog& dialog) {
    return dialog.findChild<QComboBox*>("fileTypeCombo");
}

// Types name into the dialog's name box, as the user does, and presses Enter.
inline void TypeNameAndAccept(QFileDialog& dialog, const QString& name) {
    QLineEdit* box = NameBox(dialog);
    box->clear();
    QTest::keyClicks(box, name);
    QTest::keyClick(box, Qt::Key_Return);
}

// Chooses path in a save dialog and accepts it, answering Yes when the dialog asks
// whether to replace the file that is there.
inline void ChooseAndReplace(QFileDialog& dialog, const QString& path) {
    if (QFileInfo::exists(path))
        WhenShown<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    dialog.selectFile(path);
    static_cast<QDialog&>(dialog).accept();
}
