#include "shell/HandOverWait.h"

#include <memory>

#include <QEventLoop>
#include <QMessageBox>
#include <QSocketNotifier>

#include "platform/MessageBox.h"

namespace rw {

bool WaitForAnswerTellingTheUser(int fd) {
    const Message why{"Rigwright is already running but does not answer yet.\r\n"
                      "This start hands over to it as soon as it does; Cancel ends this start.",
                      MsgIcon::Information, MsgButtons::Ok, 0};
    const std::unique_ptr<QMessageBox> box(BuildMessageBox(why, nullptr));
    box->setStandardButtons(QMessageBox::Cancel);
    QEventLoop loop;
    QSocketNotifier ready(fd, QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, [&loop] { loop.exit(1); });
    QObject::connect(box.get(), &QMessageBox::finished, &loop, [&loop] { loop.exit(0); });
    box->show();
    return loop.exec() == 1;
}

} // namespace rw
