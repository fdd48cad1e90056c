// A set window saves over its file only as it read or last saved it: a file another
// program wrote since is written over only when the user says so.
#include "WindowFixture.h"

#include "filewriter/FileStamp.h"
#include "shell/ChangedFileQuestion.h"

namespace rw {

TEST_F(SyxFormTest, SaveOverAFileWrittenSinceItWasOpenedAsksFirst) {
    SyxForm* form = Open("set.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_NE(form, nullptr);
    const Bytes theirs = SetOf(6, {{2, 2}});
    Write("set.syx", theirs);
    form->SaveStatus(true);
    const QString question = ChangedOnDiskQuestion(dir.filePath("set.syx"), false);

    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(form->SaveFile(false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::SaveAnywaySaveAsCancel);
    QFile file(dir.filePath("set.syx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray(reinterpret_cast<const char*>(theirs.data()), qsizetype(theirs.size())));
    file.close();
    EXPECT_TRUE(form->SaveStatus());

    answers = {MsgAnswer::Yes};
    boxes.clear();
    EXPECT_TRUE(form->SaveFile(false));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(form->SaveStatus());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), qint64(theirs.size())) << "the window's two patches";
}

} // namespace rw
