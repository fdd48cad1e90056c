/*
 * Ties the general write to the program's boxes: the short WriteAsking passes one shared set of
 * callbacks, which turn byte strings into Qt text before a box shows them.
 */
#include "shell/AskingWrite.h"

#include <QString>

#include "platform/NameBytes.h"
#include "shell/ChangedFileQuestion.h"
#include "shell/FileInUseQuestion.h"
#include "shell/SaveFailedBox.h"

namespace rw {

const WriteAsks& BoxWriteAsks() {
    // Made at the first call and kept from then on, so the reference returned stays valid.
    static const WriteAsks asks{
        [](const std::string& error) { return FileInUseQuestion(QString::fromLocal8Bit(error)); },
        [](const std::string& title, bool gone, uint64_t grownTo, const std::string& leadsTo) {
            return ChangedFileQuestion(NameFromBytes(title), gone, grownTo, NameFromBytes(leadsTo));
        },
        [](const std::string& error) { ShowSaveFailed(QString::fromLocal8Bit(error)); }};
    return asks;
}

WriteEnd WriteAsking(const std::string& path, std::span<const uint8_t> bytes, FileStamp& stamp) {
    return WriteAsking(path, bytes, stamp, BoxWriteAsks());
}

} // namespace rw
