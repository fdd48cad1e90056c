// Opening a document of patches: one that holds no patch read whole makes no window and
// says why; one that opens with parts left out says how many patches it holds and what
// it left out.
#include "WindowFixture.h"

namespace rw {

namespace {

// The stream's first n messages.
Bytes FirstMessages(const Bytes& stream, std::size_t n) {
    Bytes out;
    const std::vector<Bytes> messages = test::SplitMessages(stream);
    // Nothing checks n against the number of messages, so a caller must ask for no more than the
    // stream has.
    for (std::size_t k = 0; k < n; ++k)
        out.insert(out.end(), messages[k].begin(), messages[k].end());
    return out;
}

// Every message of the stream changed by f.
template <class F> Bytes EachMessage(const Bytes& stream, F f) {
    Bytes out;
    // Each message is taken by value, so f may change it in place while the caller's stream stays
    // as it was.
    for (Bytes m : test::SplitMessages(stream)) {
        f(m);
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

// The checksum is the last byte before the closing F7h. Flipping its lowest bit makes it wrong
// whatever it was and keeps it a legal 7-bit data byte.
void SpoilChecksum(Bytes& m) {
    m[m.size() - 2] ^= 0x01;
}

// Only the model is changed and the checksum is left alone; the expected boxes accordingly blame
// the unit and name no wrong checksum.
void OtherModel(Bytes& m) {
    m[4] = 0x05;
}

} // namespace

class DocumentReadTest : public SyxFormTest {
  protected:
    int Windows() const { return int(SyxForms.Windows().size()); }
    // Expects exactly one box but does not stop the test when there is none: the empty text
    // returned then fails the caller's comparison, and back() is never called on an empty list.
    // Callers clear boxes before each further document, or the count would include earlier ones.
    std::string OnlyBox() const {
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? std::string() : boxes.back().text.toStdString();
    }
};

TEST_F(DocumentReadTest, AFileWithNoPatchReadWholeOpensNoWindowAndSaysWhy) {
    // A GT-6 patch is 23 messages in these streams, so two patches make the 46 that the checksum
    // and model cases count.
    const Bytes gt6 = test::SetOf(6, {{0, 0}, {0, 1}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason;
    };
    // The reasons differ in what they count. Spoilt messages still show that two patches were
    // begun, so both patches and messages are reported; messages of another model are counted as
    // messages only. Ten messages of the first patch's 23 make one incomplete patch.
    const Case cases[] = {
        {"notes.txt",
         {'h', 'e', 'l', 'l', 'o'},
         "It is not a .syx file: it holds no System Exclusive messages."},
        {"spoilt.syx", EachMessage(gt6, SpoilChecksum),
         "2 incomplete patches were left out: some of their data-set messages are missing.\r\n"
         "46 messages were left out for a wrong checksum."},
        {"other.syx", EachMessage(gt6, OtherModel),
         "46 messages were left out: they come from a unit that is none of the GT-3, GT-5 and "
         "GT-6."},
        {"cut.syx", FirstMessages(gt6, 10),
         "1 incomplete patch was left out: some of its data-set messages are missing."},
        {"system.syx", test::Msg(3, 0x01000000, {1, 2, 3, 4, 5}), "Its messages hold no patch."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        const QString path = Write(c.name, c.bytes);
        // The default filter reads any file as a patch set.
        OpenDocument(path, path, false, DocumentSyx, false);
        EXPECT_EQ(Windows(), 0) << c.name;
        EXPECT_EQ(OnlyBox(),
                  std::string(c.name) + " holds no patch this program reads.\r\n" + c.reason)
            << c.name;
        if (!boxes.empty()) {
            EXPECT_EQ(boxes.back().icon, MsgIcon::Exclamation) << c.name;
        }
        // A document that opens nothing must still leave the buffer state idle, which is checked
        // after every kind of refusal.
        EXPECT_EQ(BufferState, BufferIdle) << c.name;
    }
}

TEST_F(DocumentReadTest, AFileCutShortOpensItsWholePatchesAndSaysWhatWasLeftOut) {
    const Bytes three = test::SetOf(6, {{0, 0}, {0, 1}, {0, 2}});
    // The third patch's block 5 fails its checksum; the fourth patch stops after 10 blocks.
    std::vector<Bytes> messages = test::SplitMessages(three);
    // The index counts from 0: the first two patches take messages 0 to 45, the third starts at
    // 46, and 51 is five further on.
    SpoilChecksum(messages[2 * 23 + 5]);
    Bytes file;
    for (const Bytes& m : messages) file.insert(file.end(), m.begin(), m.end());
    // The added patch has 10 of its 23 messages, so the file holds two whole patches and two
    // incomplete ones, the third and the fourth. Only the third adds to the checksum count.
    file = Join({file, FirstMessages(test::SetOf(6, {{0, 3}}), 10)});

    SyxForm* form = Open("cut.syx", file);
    ASSERT_NE(form, nullptr);
    // The patch count is held above the low byte of PatchNumber, so any value from 512 to 767
    // reads as 2 here.
    EXPECT_EQ(form->PatchNumber() / 256, 2);
    EXPECT_EQ(OnlyBox(), "cut.syx holds 2 whole patches.\r\n"
                         "2 incomplete patches were left out: some of their data-set messages "
                         "are missing.\r\n"
                         "1 message was left out for a wrong checksum.");
}

TEST_F(DocumentReadTest, CopiesOfASlotInARowOpenEachAndSayWhichTheGridShows) {
    using test::Named;
    struct Case {
        const char* name;
        Bytes bytes;
        int patches;
        std::string box;
    };
    // Only whole patches count as copies. In the second case A, D and E each have a later whole
    // copy of their slot, which makes 3; the cut C is reported as incomplete, neither hiding A nor
    // standing in for B. Five whole patches remain, all kept in the set though the grid shows just
    // B and F.
    const Case cases[] = {
        {"twice.syx", Join({Named(6, 0, 0, 'A'), Named(6, 0, 0, 'B'), Named(6, 0, 1, 'D')}), 3,
         "twice.syx holds 3 whole patches.\r\n"
         "1 patch is followed by a later copy of its slot, which the grid shows in its place."},
        {"thrice.syx",
         Join({Named(6, 0, 0, 'A'), FirstMessages(Named(6, 0, 0, 'C'), 4), Named(6, 0, 0, 'B'),
               Named(6, 0, 1, 'D'), Named(6, 0, 1, 'E'), Named(6, 0, 1, 'F')}),
         5,
         "thrice.syx holds 5 whole patches.\r\n"
         "1 incomplete patch was left out: some of its data-set messages are missing.\r\n"
         "3 patches are followed by later copies of their slots, which the grid shows in their "
         "place."},
    };
    for (const Case& c : cases) {
        boxes.clear();
        SyxForm* form = Open(c.name, c.bytes);
        ASSERT_NE(form, nullptr) << c.name;
        EXPECT_EQ(form->PatchNumber() / 256, c.patches) << c.name;
        // SlotIndex gives the copy the grid shows, and the first byte of its name tells which one
        // that is.
        EXPECT_EQ(form->OnePatch(form->Set().SlotIndex(0, 0))->Data(PatchNameField(6).start), 'B')
            << c.name;
        EXPECT_EQ(OnlyBox(), c.box) << c.name;
    }
}

// The two slots lie far apart with nothing between them. Empty slots are no loss, so no box may
// come.
TEST_F(DocumentReadTest, AWholeFileSaysNothing) {
    SyxForm* form = Open("whole.syx", test::SetOf(5, {{0, 0}, {19, 4}}));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PatchNumber() / 256, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentReadTest, ADumpSaysHowManyWholePatchesArrived) {
    // Cut inside the second patch: the first opens, alone.
    SyxForm* form = OpenFromMemory(FirstMessages(test::SetOf(3, {{0, 0}, {0, 1}}), 33), true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PatchNumber() / 256, 1);
    // A dump has no file name to quote, so the text speaks of patches that arrived, yet the line
    // on what was left out is the same as for a file.
    EXPECT_EQ(OnlyBox(), "1 whole patch arrived.\r\n"
                         "1 incomplete patch was left out: some of its data-set messages are "
                         "missing.");
    EXPECT_EQ(BufferState, BufferIdle);

    // A unit of another model: nothing opens.
    boxes.clear();
    OpenFromMemory(EachMessage(test::SetOf(6, {{0, 0}}), OtherModel), true);
    // The one window is that of the first dump, still open; the refused dump neither adds a window
    // nor takes that one away.
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(OnlyBox(),
              "Nothing readable arrived: no patch of a GT-3, GT-5 or GT-6 came whole.\r\n"
              "23 messages were left out: they come from a unit that is none of the "
              "GT-3, GT-5 and GT-6.");
    EXPECT_EQ(BufferState, BufferIdle);
}

TEST_F(DocumentReadTest, ADumpThatLostAByteOrBeganWithStrayBytes) {
    Bytes dump;
    // Four patches go to a row: k = 5 lands in row 1, column 1.
    for (int k = 0; k < 8; ++k) dump = Join({dump, test::ZeroPatch(6, k / 4, k % 4)});
    // A 00h data byte of the fourth patch's second message lost: the checksum still holds.
    const std::size_t at = test::SplitMessages(test::ZeroPatch(6, 0, 0)).size() * 3;
    // The loop adds the lengths of messages 0 to 69, three whole patches and the first message of
    // the fourth, so offset ends on the first byte of message 70.
    std::size_t offset = 0;
    const std::vector<Bytes> messages = test::SplitMessages(dump);
    for (std::size_t k = 0; k <= at; ++k) offset += messages[k].size();
    Bytes lost = dump;
    lost.erase(lost.begin() + std::ptrdiff_t(offset + 10));

    SyxForm* form = OpenFromMemory(lost, true);
    ASSERT_NE(form, nullptr);
    // The shortened message costs its own patch only: the four patches after it are still read. As
    // its checksum still adds up, the box reports a missing message and no wrong checksum.
    EXPECT_EQ(form->PatchNumber() / 256, 7);
    EXPECT_EQ(OnlyBox(), "7 whole patches arrived.\r\n"
                         "1 incomplete patch was left out: some of its data-set messages are "
                         "missing.");

    // An unfinished message before the dump ends at the dump's first F0h.
    boxes.clear();
    form = OpenFromMemory(Join({{0xF0, 0x23, 0x45}, dump}), true);
    ASSERT_NE(form, nullptr);
    // All eight arrive, the first included, so the stray bytes did not swallow the message that
    // follows them.
    EXPECT_EQ(form->PatchNumber() / 256, 8);
    EXPECT_TRUE(boxes.empty());
}

} // namespace rw
