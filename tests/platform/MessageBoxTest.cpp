/*
 * Checks how a Message turns into a Qt message box and how the box turns into an answer.
 * BuildMessageBox is tested on its own, by looking at the icon, buttons, labels, default button
 * and text of the box it returns. ShowMessage is tested for its answer, once with a scripted key
 * or close button leaving a real box and once with a handler that takes the box's place. That
 * handler is shared by the whole process, so the test that sets it has to put the previous one
 * back.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include "../shell/BoxScript.h"

using namespace rw;

TEST(MessageBox, TitleIconButtonsAndHelp) {
    struct Case {
        Message message;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    // A Help button is expected just where the message carries a help topic other than 0; the
    // buttons are otherwise those of the kind.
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
        // The box has no parent here to delete it, so the test owns it.
        std::unique_ptr<QMessageBox> box(BuildMessageBox(c.message, nullptr));
        EXPECT_EQ(box->windowTitle(), "Rigwright");
        EXPECT_EQ(box->icon(), c.icon) << c.message.text.toStdString();
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.message.text.toStdString();
        EXPECT_FALSE(box->text().contains('\r')) << "line breaks are shown as lines";
    }
    // Special choices reuse Qt's standard buttons under new labels, so code that handles the
    // answer meets Yes for "Save Anyway" and No for "Save As...". Cancel is the default, so Enter
    // alone does not save over the changed file.
    const std::unique_ptr<QMessageBox> changed(BuildMessageBox(
        {"x.syx has changed", MsgIcon::Question, MsgButtons::SaveAnywaySaveAsCancel, 0}, nullptr));
    EXPECT_EQ(changed->button(QMessageBox::Yes)->text(), "Save Anyway");
    EXPECT_EQ(changed->button(QMessageBox::No)->text(), "Save As...");
    EXPECT_EQ(static_cast<QAbstractButton*>(changed->defaultButton()),
              changed->button(QMessageBox::Cancel));
    // Open Backup stays on No and Open As It Is on Ok in both kinds; the kind without Restore just
    // lacks the Yes button.
    for (const MsgButtons buttons :
         {MsgButtons::RestoreOpenBackupOpenAsItIs, MsgButtons::OpenBackupOpenAsItIs}) {
        const std::unique_ptr<QMessageBox> kept(BuildMessageBox(
            {"x.syx: old content kept", MsgIcon::Exclamation, buttons, 0}, nullptr));
        const bool restore = buttons == MsgButtons::RestoreOpenBackupOpenAsItIs;
        EXPECT_EQ(kept->standardButtons(), (restore ? QMessageBox::Yes : QMessageBox::NoButton) |
                                               QMessageBox::No | QMessageBox::Ok |
                                               QMessageBox::Cancel);
        // QMessageBox::button returns null for a button the box does not have, so the label may be
        // read only where Restore exists.
        if (restore) {
            EXPECT_EQ(kept->button(QMessageBox::Yes)->text(), "Restore");
        }
        EXPECT_EQ(kept->button(QMessageBox::No)->text(), "Open Backup");
        EXPECT_EQ(kept->button(QMessageBox::Ok)->text(), "Open As It Is");
        EXPECT_EQ(static_cast<QAbstractButton*>(kept->defaultButton()),
                  kept->button(QMessageBox::Cancel));
    }
    // Both kinds differ only in what No stands for. Their default is Yes, Try Again, unlike the
    // boxes above, where it is Cancel.
    for (const auto& [buttons, other] :
         {std::pair{MsgButtons::TryAgainSaveAsCancel, "Save As..."},
          std::pair{MsgButtons::TryAgainOpenBackupCancel, "Open Backup"}}) {
        const std::unique_ptr<QMessageBox> inUse(BuildMessageBox(
            {"another program is using x.syx", MsgIcon::Exclamation, buttons, 0}, nullptr));
        EXPECT_EQ(inUse->standardButtons(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(inUse->button(QMessageBox::Yes)->text(), "Try Again");
        EXPECT_EQ(inUse->button(QMessageBox::No)->text(), other);
        EXPECT_EQ(static_cast<QAbstractButton*>(inUse->defaultButton()),
                  inUse->button(QMessageBox::Yes));
    }
    // The buttons are those of a plain Yes/No box with help; what sets this kind apart is that
    // Enter chooses No.
    const std::unique_ptr<QMessageBox> losing(BuildMessageBox(
        {"Close it all the same?", MsgIcon::Question, MsgButtons::YesNoDefaultNo, 2001}, nullptr));
    EXPECT_EQ(losing->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Help);
    EXPECT_EQ(static_cast<QAbstractButton*>(losing->defaultButton()),
              losing->button(QMessageBox::No));
}

// Escape and the title bar's close button leave a box without choosing: Cancel, also
// where the box shows no Cancel (Qt would take No there), and OK only where it is the one
// button. The Help button's return to the box changes none of it.
TEST(MessageBox, EscapeAndTheCloseButtonChooseNothing) {
    // The list is kept by hand: a kind added to MsgButtons is tried here only once it is entered.
    const MsgButtons kinds[] = {MsgButtons::Ok,
                                MsgButtons::OkCancel,
                                MsgButtons::YesNo,
                                MsgButtons::YesNoDefaultNo,
                                MsgButtons::YesNoCancel,
                                MsgButtons::RetryCancel,
                                MsgButtons::SaveAnywaySaveAsCancel,
                                MsgButtons::RestoreOpenBackupOpenAsItIs,
                                MsgButtons::OpenBackupOpenAsItIs,
                                MsgButtons::TryAgainSaveAsCancel,
                                MsgButtons::TryAgainOpenBackupCancel};
    using Key = void (*)(QWidget&);
    // Eleven kinds, with and without Help, left in two ways, make 44 boxes. Help matters most to
    // the Ok kind: it adds a second button, and Escape must still give Ok.
    for (const MsgButtons kind : kinds)
        for (const int help : {0, 2010})
            for (const Key key : {Key(&test::BoxScript::Escape), &test::BoxScript::CloseButton}) {
                const MsgAnswer expected =
                    kind == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
                // The script has to be in place before ShowMessage, which does not return until
                // the box has been left.
                const test::BoxScript script({{"Which?", key}});
                EXPECT_EQ(ShowMessage({"Which?", MsgIcon::Question, kind, help}), expected)
                    << "kind " << int(kind) << ", help " << help << ", "
                    << (key == &test::BoxScript::Escape ? "Escape" : "close button");
                EXPECT_EQ(script.Taken(), 1u);
            }
}

TEST(MessageBox, AHandlerAnswersInPlaceOfTheBox) {
    std::vector<QString> seen;
    const MessageHandler previous = SetMessageHandler([&](const Message& m) {
        seen.push_back(m.text);
        return MsgAnswer::Retry;
    });
    EXPECT_EQ(ShowMessage({"one", MsgIcon::Question, MsgButtons::RetryCancel, 2012}),
              MsgAnswer::Retry);
    // The handler refers to the local list seen, so it must not outlive this test. The checks
    // before this line use EXPECT, which lets the test run on to it after a failure.
    SetMessageHandler(previous);
    EXPECT_EQ(seen, std::vector<QString>{"one"});
}

TEST(MessageBox, NoBoxIsTallerThanTheScreen) {
    // One line without breaks: each name adds 31 characters, so 2115 of them make 65565. This text
    // is too long by its characters, the next one by its 3000 lines.
    QString names;
    for (int k = 0; names.size() < 65536; ++k)
        names += QString("/home/user/sets/name%1.syx ").arg(k, 6, 10, QChar('0'));
    // Four patches to a bank, both counted from 1: k = 5 gives "Patch 2-2", the last one "Patch
    // 750-4".
    QString patches;
    for (int k = 0; k < 3000; ++k)
        patches += QString("Patch %1-%2: Name\r\n").arg(k / 4 + 1).arg(k % 4 + 1);
    struct Case {
        QString text;
        QString begins, ends, says; // what the box keeps, and what it says of the rest
    };
    // A text that is too long loses its middle: its opening and its closing question or reason
    // stay, and a note says whether characters or lines are left out. The last case is short and
    // must come through whole.
    const Case cases[] = {
        {"File Open Error\r\n" + names + ": File name too long",
         "File Open Error\n/home/user/sets/name000000.syx", ": File name too long",
         "more characters"},
        {"These patches can't be saved:\r\n" + patches +
             "Save the other patches and leave these out?",
         "These patches can't be saved:\nPatch 1-1: Name\n",
         "\nSave the other patches and leave these out?", "more lines"},
        {"Unknown file type.\r\nUnable to open the file.",
         "Unknown file type.\nUnable to open the file.",
         "Unknown file type.\nUnable to open the file.", ""},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QMessageBox> box(
            BuildMessageBox({c.text, MsgIcon::Exclamation, MsgButtons::YesNo, 2008}, nullptr));
        // The box gets its final size and frame only when shown and after its events have run;
        // measured earlier, the sizes below would prove nothing.
        box->show();
        QCoreApplication::processEvents();
        const QRect screen = box->screen()->availableGeometry();
        const QSize size = box->frameGeometry().size();
        EXPECT_LE(size.height(), screen.height()) << c.begins.toStdString();
        EXPECT_LE(size.width(), screen.width()) << c.begins.toStdString();
        EXPECT_TRUE(box->text().startsWith(c.begins)) << box->text().left(200).toStdString();
        EXPECT_TRUE(box->text().endsWith(c.ends)) << box->text().right(200).toStdString();
        if (c.says.isEmpty()) {
            EXPECT_EQ(box->text(), c.begins);
        } else {
            EXPECT_TRUE(box->text().contains(c.says)) << box->text().toStdString();
        }
    }
}
