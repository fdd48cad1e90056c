// The host's start-up side: finding the plug-ins under the start-up check, their Tools
// items, and About PlugIns with every file passed over.

#include <algorithm>

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>

#include "platform/MessageBox.h"
#include "plugins/ActiveLibrarian.h"
#include "plugins/LateBound.h"
#include "plugins/PlugInHost.h"
#include "plugins/PlugInLibrary.h"
#include "shell/MDI.h"

namespace rw {

namespace {

constexpr int AboutHelpTopic = 2000;

// A text member, or fallback when it can't be read.
QString ReadText(const QObject& plugIn, const char* name, const QString& fallback) {
    // The fallback stands when the member is missing or reading it throws. A member that is there
    // but empty replaces it.
    QString text = fallback;
    Step([&] {
        if (const std::optional<QVariant> value = ReadMember(plugIn, name))
            text = value->toString();
    });
    return text;
}

QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString ReasonText(PassReason reason) {
    return reason == PassReason::Hung
               ? "it did not answer in time at start-up when asked whether it is compatible"
               : "the program stopped at start-up while asking it whether it is compatible";
}

QString StartupNotice(const PassedOverFile& file, std::chrono::milliseconds limit) {
    // The count is in milliseconds and the divisor a double, so 2500 is shown as 2.5 seconds.
    const QString what =
        file.reason == PassReason::Hung
            ? QString("it did not answer within %1 seconds when the program asked it whether "
                      "it is compatible as it last started, so the program started afresh")
                  .arg(limit.count() / 1000.0)
            : QString("the program stopped while asking this plug-in whether it is compatible "
                      "as it last started");
    const QString changed =
        QDateTime::fromMSecsSinceEpoch(file.changedMs).toString("yyyy-MM-dd hh:mm:ss");
    // All four texts go into one arg call: with chained calls, a "%2" inside the path would be
    // taken for a placeholder by the next one.
    const QString its =
        QString("Its file: %1 (%2 bytes, changed %3, inode %4)")
            .arg(file.path, QString::number(file.size), changed, QString::number(file.inode));
    // The file there now is another, as after a fixed version was put in its place.
    if (!SameFile(FileAsItIs(file.path), file))
        return QString("The plug-in \"%1\" was passed over: %2.\r\n%3\r\nAnother file is "
                       "there now, and it is looked at as a new plug-in.")
            .arg(FileName(file.path), what, its);
    return QString("The plug-in \"%1\" is passed over: %2.\r\n%3\r\nTools > About "
                   "PlugIns offers to look at it again the next time the program starts.")
        .arg(FileName(file.path), what, its);
}

// A fresh object of the plug-in when it is compatible, else none and, for a plug-in
// that failed rather than said it is not compatible, why.
std::unique_ptr<QObject> CreateCompatible(const PlugInFile& file, QString* trouble = nullptr) {
    std::unique_ptr<QObject> plugIn = CreatePlugIn(file.path);
    // Without an object there is nothing to ask, and the null pointer must not be dereferenced.
    const std::optional<int32_t> compatibility = plugIn ? ReadCompatibility(*plugIn) : std::nullopt;
    if (compatibility && IsCompatible(*compatibility)) return plugIn;
    // An answer such as 0 fails IsCompatible but sets no trouble, so such a plug-in is left out of
    // the menu without being listed as passed over.
    if (trouble && !plugIn) *trouble = "it could not be loaded, or made no plug-in object";
    if (trouble && plugIn && !compatibility) *trouble = "it has no Compatibility to read";
    return nullptr;
}

} // namespace

// Works in two rounds: every file is questioned first and the menu items are made afterwards,
// because whether a caption needs its file name is known only once all captions are in. It must
// run once, as names_ and the menu are added to without being emptied.
void PlugInHost::LoadPlugIns(const QString& folder, std::chrono::milliseconds checkLimit) {
    // The parent of the folder: /home/u/data/Plugins gives /home/u/data. A closing slash on folder
    // would give the Plugins folder itself.
    const QString dataFolder = QFileInfo(folder).absolutePath();
    list_ = std::make_unique<PassedOverList>(dataFolder);
    PlugInScan scan = FindPlugIns(folder);
    passed_ = std::move(scan.passed);
    // The list has to be loaded before the check is handed it, and both come before the loop, so
    // that Find there sees an entry the check may have put in.
    StartupCheck check(dataFolder, *list_, checkLimit);
    if (check.Found())
        ShowMessage({StartupNotice(*check.Found(), checkLimit), MsgIcon::Exclamation});
    std::vector<std::pair<PlugInFile, QString>> items;
    for (const PlugInFile& file : scan.found) {
        // Asked before CreateCompatible, since loading a library already runs code of its own. A
        // file skipped here stays out of names_ too, so AboutText does not load it either.
        if (const PassedOverFile* entry = list_->Find(file.path)) {
            passed_.push_back({FileName(file.path), ReasonText(entry->reason)});
            continue;
        }
        // Goes in whether compatible or not; AboutText asks again and leaves out those that are
        // not.
        names_.push_back(file);
        // Between Begin and End the plug-in's own code runs: loading, Create, the property reads
        // and the destructor. Nothing in between may leave the loop, or End would be missed.
        check.Begin(file.path);
        QString trouble;
        std::unique_ptr<QObject> plugIn = CreateCompatible(file, &trouble);
        if (plugIn) items.emplace_back(file, ReadText(*plugIn, "MenuEntry", file.baseName));
        if (!trouble.isEmpty()) passed_.push_back({FileName(file.path), trouble});
        // Deleted here rather than at the end of the loop body, so that a destructor that hangs or
        // stops the program still falls within the check.
        plugIn.reset();
        check.End();
    }
    for (const auto& [file, caption] : items) {
        // The count includes the item itself, so more than 1 means another has the same text. Two
        // plug-ins captioned "Tuner" in a.so and b.so become "Tuner (a.so)" and "Tuner (b.so)"; a
        // difference in case counts as different.
        const bool shared = std::ranges::count_if(items, [&](const auto& other) {
                                return other.second == caption;
                            }) > 1;
        // Kept by path, since the caption can't tell the plug-ins apart; AboutText looks here to
        // add the file name to their lines.
        if (shared) sharedCaptions_.append(file.path);
        AddMenuItem(file, shared ? caption + " (" + FileName(file.path) + ")" : caption);
    }
    // The loop appended its own entries after those of the scan, so the two groups are merged into
    // one order by name.
    std::ranges::sort(passed_, [](const PassedOverEntry& a, const PassedOverEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

void PlugInHost::AddMenuItem(const PlugInFile& file, const QString& caption) {
    MainMenus& menus = mainWindow_.Menus();
    auto* item = new QAction(caption, menus.mnuTools);
    item->setObjectName("mnuAddIn");
    // mnuAddIn_Click reads the path back from here to load the library.
    item->setData(file.path);
    // As every plug-in item: usable only while a librarian window is the active child.
    item->setEnabled(ActiveLibrarian(mainWindow_) != nullptr);
    // Inserted before the separator, so the items stand above it in the order they were added.
    menus.mnuTools->insertAction(menus.mnuToolsSep, item);
    // Taken before the append, so it is the place the new item gets. mnuAddIn_Click refuses 0, so
    // the list must already hold an entry when the first plug-in is added.
    const int index = int(menus.mnuAddIn.size());
    menus.mnuAddIn.append(item);
    menus.mnuToolsSep->setVisible(true);
    connect(item, &QAction::triggered, this, [this, index] { mnuAddIn_Click(index); });
}

// Makes a fresh object of each file in names_ and drops it after its line, so building the text
// runs plug-in code and takes as long as the plug-ins do.
QString PlugInHost::AboutText() const {
    QString lines;
    for (const PlugInFile& file : names_) {
        const std::unique_ptr<QObject> plugIn = CreateCompatible(file);
        if (!plugIn) continue;
        const QString version = ReadText(*plugIn, "Version", "n/a");
        const QString about = ReadText(*plugIn, "About", file.baseName);
        lines += "\r\n" + about + ",  version " + version;
        if (sharedCaptions_.contains(file.path)) lines += "  (" + FileName(file.path) + ")";
    }
    QString text = lines.isEmpty() ? "No compatible Plug-ins detected"
                                   : "The following compatible Plug-ins are installed:" + lines;
    if (!passed_.empty()) text += "\r\n\r\nPassed over:";
    for (const PassedOverEntry& entry : passed_) text += "\r\n" + entry.name + ": " + entry.reason;
    return text;
}

void PlugInHost::mnuToolsAbout_Click() {
    // list_ is null until LoadPlugIns has run. Without entries there is nothing to look at again,
    // so the box asks no question.
    if (!list_ || list_->Files().empty()) {
        ShowMessage({AboutText(), MsgIcon::Information, MsgButtons::Ok, AboutHelpTopic});
        return;
    }
    const QString question = "\r\n\r\nLook at the plug-ins passed over for stopping or hanging "
                             "start-up again the next time the program starts?";
    // Clear runs only on Yes, and the second box only when it fails. passed_ is left as it is, so
    // the files stay passed over until the next start; the list in memory is empty even after a
    // failure, so a later About box comes without the question.
    if (ShowMessage({AboutText() + question, MsgIcon::Question, MsgButtons::YesNo,
                     AboutHelpTopic}) == MsgAnswer::Yes &&
        !list_->Clear())
        ShowMessage({"The list of plug-ins passed over could not be removed, so they stay "
                     "passed over.",
                     MsgIcon::Exclamation});
}

} // namespace rw
