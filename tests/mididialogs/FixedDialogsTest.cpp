// Every dialog with a fixed border asks for a caption with its system menu and close
// button, no minimise or maximise button, and keeps its size.

#include <QMessageBox>

#include "DialogFixture.h"
#include "mididialogs/BulkDumpForm.h"
#include "mididialogs/BulkSendForm.h"
#include "mididialogs/ConnectForm.h"
#include "shell/OptionsForm.h"

namespace rw {
namespace {

TEST_F(DialogTest, FixedDialogsHaveNoMinimiseOrMaximiseButtonAndKeepTheirSize) {
    ConnectForm connections(midi, *store);
    auto* dump = new BulkDumpForm(midi); // deletes itself on close
    BulkSendForm send(midi);
    OptionsForm options(*store, nullptr);
    std::unique_ptr<QMessageBox> box(BuildMessageBox(
        {"File contains several patches.", MsgIcon::Question, MsgButtons::YesNo, 0}, nullptr));
    box->show(); // a box holds the size its texts need from its showing on
    const std::pair<const char*, QWidget*> dialogs[] = {
        {"Connections", &connections}, {"Bulk Dump", dump},        {"Bulk Send", &send},
        {"Options", &options},         {"message box", box.get()},
    };
    for (const auto& [what, dialog] : dialogs) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(dialog->windowType(), Qt::Dialog) << what;
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << what;
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << what;
        for (const Qt::WindowType hint :
             {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
              Qt::MSWindowsFixedSizeDialogHint})
            EXPECT_TRUE(flags & hint) << what << ": " << std::hex << int(hint);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << what;
    }
    dump->close();
}

} // namespace
} // namespace rw
