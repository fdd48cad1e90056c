#include "shell/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTreeView>

#include "shell/Settings.h"

namespace rw {

namespace {

// Longest typed name the swap touches.
constexpr qsizetype HookNameLimit = 63;

struct DialogMode {
    const char* title;
    QStringList filters;
    const char* defaultSuffix;
    int16_t hookMode;
};

DialogMode ModeFor(int16_t fileType, bool saveMode) {
    const QString syx = "SysEx Files (*.syx)";
    const QString zip = "Zip Files (*.zip)";
    const QString txt = "Text Files (*.txt)";
    if (!saveMode) return {"Open file...", {syx, zip, txt}, "syx", HookOpen};
    switch (fileType) {
    case SaveSysExFile:
        return {"Save SysEx file as...", {syx, txt}, "syx", HookSysExSave};
    case SaveZipFile:
        return {"Save Zip file as...", {zip}, "zip", HookNone};
    default:
        return {"Save Text file as...", {txt}, "txt", HookNone};
    }
}

// Puts the hook in place of the dialog's own swap, which in save mode replaces any
// typed extension with the new filter's: the filter is applied first, then the box
// gets back what was typed, renamed by the program's rule.
void InstallHook(QFileDialog* dialog, int16_t mode) {
    auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!combo || !edit) return;
    QObject::disconnect(combo, SIGNAL(activated(int)), dialog, SLOT(_q_useNameFilter(int)));
    QObject::connect(combo, &QComboBox::activated, dialog, [dialog, combo, edit, mode](int index) {
        const QString typed = edit->text();
        dialog->selectNameFilter(combo->itemText(index));
        const std::optional<QString> renamed = FileDialogHook(typed, index + 1, mode);
        edit->setText(renamed.value_or(typed));
    });
}

// Whether the user lets the save replace file. Qt's own question is as narrow as its
// text, so the window manager cut the dialog's title in its caption ("Save Sys... file
// as..."); this one is as wide as a bold title and the caption's buttons need.
bool ReplaceAllowed(QWidget* dialog, const QFileInfo& file) {
    QMessageBox box(QMessageBox::Warning, dialog->windowTitle(),
                    QString("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                    QMessageBox::Yes | QMessageBox::No, dialog);
    box.setDefaultButton(QMessageBox::No);
    QFont caption = box.font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec() == QMessageBox::Yes;
}

// The text save dialog gives a name that ends in something else (a report proposed as
// "... My Set.SYX conversion errors") its ".txt" too: the name is completed before the
// dialog checks it, so an existing file of that name is asked about.
class ProgramFileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // The ending of the type chosen, whichever it is when the user accepts.
        const QString filter = selectedNameFilter();
        const qsizetype dot = filter.lastIndexOf("*.");
        if (dot >= 0) setDefaultSuffix(filter.mid(dot + 2).chopped(1));
        auto* edit = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = edit ? edit->text().trimmed() : QString();
        const bool textOnly = nameFilters().size() == 1 && nameFilters().first().contains("*.txt");
        if (acceptMode() == AcceptSave && textOnly && edit && !typed.isEmpty() &&
            !typed.endsWith(".txt", Qt::CaseInsensitive))
            edit->setText(typed + ".txt");
        if (acceptMode() == AcceptSave) {
            const QFileInfo chosen(selectedFiles().value(0));
            if (chosen.exists() && !chosen.isDir() && !ReplaceAllowed(this, chosen)) return;
        }
        QFileDialog::accept();
    }
};

// The list's Size, Type and Date Modified columns as wide as their texts, whatever the
// locale writes a date as: the dialog's own widths fit a short American date only. The
// Name column takes the rest.
void ShowColumnsWhole(QFileDialog* dialog) {
    auto* list = dialog->findChild<QTreeView*>("treeView");
    if (!list) return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

std::optional<QString> FileDialogHook(const QString& typed, int newIndex, int16_t mode) {
    if (mode <= HookNone || typed.size() > HookNameLimit) return std::nullopt;
    const auto endsWith = [&](const char* ext) { return typed.endsWith(ext, Qt::CaseInsensitive); };
    const auto swapped = [&](const char* ext) { return typed.left(typed.size() - 3) + ext; };
    if (newIndex == 1) {
        const char* from = mode == HookSysExSave ? ".txt" : ".zip";
        if (endsWith(from)) return swapped("syx");
        return std::nullopt;
    }
    if (newIndex == 2 && endsWith(".syx")) return swapped(mode == HookSysExSave ? "txt" : "zip");
    return std::nullopt;
}

QFileDialog* BuildFileDialog(QWidget* parent, const QString& fileName, int16_t fileType,
                             bool saveMode, const QString& folder) {
    const DialogMode mode = ModeFor(fileType, saveMode);
    auto* dialog = new ProgramFileDialog(parent, mode.title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(saveMode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saveMode ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(mode.filters);
    dialog->selectNameFilter(mode.filters.first());
    dialog->setDefaultSuffix(mode.defaultSuffix);
    // The dialog asks before a file is replaced, in a box of its own.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // An absolute name starts the dialog in its own folder.
    const bool inItsFolder = QDir::isAbsolutePath(fileName) && QFileInfo(fileName).dir().exists();
    dialog->setDirectory(inItsFolder ? QFileInfo(fileName).absolutePath()
                         : !folder.isEmpty() && QDir(folder).exists() ? folder
                                                                      : DefaultFolder());
    // The proposed name goes in whole, however long it is.
    if (!fileName.isEmpty())
        dialog->selectFile(inItsFolder ? QFileInfo(fileName).fileName() : fileName);
    InstallHook(dialog, mode.hookMode);
    ShowColumnsWhole(dialog);
    return dialog;
}

bool ShowFileDialog(QString& fileName, QString& chosenTitle, int16_t& fileType, bool saveMode,
                    const QString& folder) {
    QFileDialog* dialog =
        BuildFileDialog(QApplication::activeWindow(), fileName, fileType, saveMode, folder);
    const bool accepted = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (accepted) {
        fileName = dialog->selectedFiles().first();
        chosenTitle = QFileInfo(fileName).fileName();
        fileType = int16_t(dialog->nameFilters().indexOf(dialog->selectedNameFilter()) + 1);
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
    }
    delete dialog;
    return accepted;
}

} // namespace rw
