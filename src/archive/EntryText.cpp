#include "archive/EntryText.h"

namespace rw {

QString SizeText(uint64_t size) {
    QString digits = QString::number(size);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits + " bytes";
}

QString EncryptedMark(bool encrypted) {
    return encrypted ? "+" : QString();
}

QString EntryDisplayName(const std::string& name) {
    QString shown;
    for (const QChar c : QString::fromStdString(name)) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format) shown += c;
    }
    return shown;
}

} // namespace rw
