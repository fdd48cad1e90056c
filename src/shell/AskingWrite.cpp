#include "shell/AskingWrite.h"

#include <QString>

#include "platform/MessageBox.h"
#include "platform/NameBytes.h"
#include "shell/ChangedFileQuestion.h"
#include "shell/FileInUseQuestion.h"

namespace rw {

WriteEnd WriteAsking(const std::string& path, std::span<const uint8_t> bytes, FileStamp& stamp) {
    const WriteAsks asks{
        [](const std::string& error) { return FileInUseQuestion(QString::fromLocal8Bit(error)); },
        [](const std::string& title, bool gone, uint64_t grownTo, const std::string& leadsTo) {
            return ChangedFileQuestion(NameFromBytes(title), gone, grownTo, NameFromBytes(leadsTo));
        },
        [](const std::string& error) {
            ShowMessage(
                {QString::fromLocal8Bit(error), MsgIcon::Exclamation, MsgButtons::Ok, 2011});
        }};
    return WriteAsking(path, bytes, stamp, asks);
}

} // namespace rw
