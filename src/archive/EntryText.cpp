/*
 * Turns an archive entry's size, password flag, name and folder into the strings an archive window
 * shows, without keeping any state.
 */
#include "archive/EntryText.h"

#include "patchdata/DigitGroups.h"

namespace rw {

QString SizeText(uint64_t size) {
    return QString::fromStdString(GroupedDigits(size)) + " bytes";
}

QString EncryptedMark(bool encrypted) {
    return encrypted ? "+" : QString();
}

QString EntryDisplayName(const std::string& name) {
    QString shown;
    for (const QChar c : QString::fromStdString(name)) {
        // Surrogate halves have category Other_Surrogate, so characters beyond 16 bits pass
        // through whole.
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format) shown += c;
    }
    return shown;
}

std::string EntryPath(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "/" + name;
}

} // namespace rw
