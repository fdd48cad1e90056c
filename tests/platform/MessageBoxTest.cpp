#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rw;

TEST(MessageBox, TitleIconButtonsAndHelp) {
    struct Case {
        Message message;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {{"System is busy, try opening file again?", MsgIcon::Question, MsgButtons::RetryCancel,
          2012},
         QMessageBox::Question,
         QMessageBox::Retry | QMessageBox::Cancel | QMessageBox::Help},
        {{"Unknown file type.\r\nUnable to open the file.", MsgIcon::Exclamation, MsgButtons::Ok,
          2014},
         QMessageBox::Warning,
         QMessageBox::Ok | QMessageBox::Help},
        {{"Error", MsgIcon::Critical, MsgButtons::Ok, 0}, QMessageBox::Critical, QMessageBox::Ok},
        {{"Save x", MsgIcon::Question, MsgButtons::YesNoCancel, 2001},
         QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Help},
        {{"Info", MsgIcon::Information, MsgButtons::YesNo, 0},
         QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMessageBox> box(BuildMessageBox(c.message, nullptr));
        EXPECT_EQ(box->windowTitle(), "Rigwright");
        EXPECT_EQ(box->icon(), c.icon) << c.message.text.toStdString();
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.message.text.toStdString();
        EXPECT_FALSE(box->text().contains('\r')) << "line breaks are shown as lines";
    }
    const std::unique_ptr<QMessageBox> changed(BuildMessageBox(
        {"x.syx has changed", MsgIcon::Question, MsgButtons::SaveAnywaySaveAsCancel, 0}, nullptr));
    EXPECT_EQ(changed->button(QMessageBox::Yes)->text(), "Save Anyway");
    EXPECT_EQ(changed->button(QMessageBox::No)->text(), "Save As...");
    EXPECT_EQ(static_cast<QAbstractButton*>(changed->defaultButton()),
              changed->button(QMessageBox::Cancel));
}

TEST(MessageBox, AHandlerAnswersInPlaceOfTheBox) {
    std::vector<QString> seen;
    const MessageHandler previous = SetMessageHandler([&](const Message& m) {
        seen.push_back(m.text);
        return MsgAnswer::Retry;
    });
    EXPECT_EQ(ShowMessage({"one", MsgIcon::Question, MsgButtons::RetryCancel, 2012}),
              MsgAnswer::Retry);
    SetMessageHandler(previous);
    EXPECT_EQ(seen, std::vector<QString>{"one"});
}
