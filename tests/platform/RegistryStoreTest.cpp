/*
 * Checks the settings store against real files, each test in a temporary folder of its own. Most
 * tests write through one RegistryStore in an inner block and read with a second one after the
 * first is gone, so that the values must come from the file and not from memory. A key has to be
 * made before a value can be set under it, which is why the writes start with CreateRegistryKey.
 * The later tests go past the store with plain file and system calls to damage the file, make it
 * read-only, change its owner or put something else at its name, then check what the store did and
 * what it left alone.
 */
#include "platform/RegistryStore.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../filewriter/RealUsers.h"
#include "../support/FifoWait.h"

using namespace rw;

namespace {

class RegistryStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Only a path: nothing is there until a store or the test itself writes it.
    QString file() const { return dir.filePath("Rigwright.conf"); }
};

} // namespace

TEST_F(RegistryStoreTest, NumbersSurviveTheFile) {
    // All numbers go through the same file, so from the second one on the key exists already and
    // making it again must succeed.
    for (int32_t n : {0, -1, -99, 80, INT32_MIN, INT32_MAX}) {
        {
            RegistryStore store(file());
            ASSERT_TRUE(CreateRegistryKey(store, "Input"));
            ASSERT_TRUE(SetRegistryValue(store, "Input", "Port ID", n)) << n;
        }
        RegistryStore again(file());
        // A value none of the cases uses, so a read that left v alone would show.
        int32_t v = 12345;
        EXPECT_TRUE(GetRegistryValue(again, "Input", "Port ID", v)) << n;
        EXPECT_EQ(v, n);
    }
}

// The keys a first run lacks are made together; a key already there keeps its values.
TEST_F(RegistryStoreTest, SeveralKeysMadeInOneGo) {
    {
        RegistryStore store(file());
        ASSERT_TRUE(CreateRegistryKey(store, "Input"));
        ASSERT_TRUE(SetRegistryValue(store, "Input", "Port ID", int32_t(3)));
    }
    // One new key, one that holds a value, and a nested one whose parent is not made first.
    const std::string_view keys[] = {"Window", "Input", "Vell\\Settings"};
    {
        RegistryStore store(file());
        ASSERT_TRUE(CreateRegistryKeys(store, keys));
    }
    RegistryStore again(file());
    for (std::string_view key : keys) {
        std::string defaultValue;
        // The empty name asks for the key's default value, which can be read as soon as the key
        // exists, even with nothing else in it.
        EXPECT_TRUE(GetRegistryValue(again, key, "", defaultValue)) << key;
        EXPECT_TRUE(SetRegistryValue(again, key, "Probe", int32_t(1))) << key; // the key exists
    }
    int32_t port = 0;
    EXPECT_TRUE(GetRegistryValue(again, "Input", "Port ID", port));
    EXPECT_EQ(port, 3);
    EXPECT_TRUE(CreateRegistryKeys(again, {})); // nothing to make, nothing written
}

TEST_F(RegistryStoreTest, TextsAndBytesSurviveTheFile) {
    const std::string name = "Jos\xC3\xA9 \xE2\x82\xAC"; // "José €", both in Windows-1252
    // Zeros in the middle and at no fixed place, and bytes such as 0xFF that no UTF-8 text has:
    // handling them as text would cut or change them.
    const std::vector<uint8_t> layout = {0x60, 0x60, 0x60, 0x00, 0xFF, 0x00, 0x80, 0x7F};
    {
        RegistryStore store(file());
        CreateRegistryKey(store, "Settings");
        CreateRegistryKey(store, "Vell\\Settings");
        // The last argument picks how the text is stored: true as bytes, false as text. Both must
        // read back as the same UTF-8 string.
        ASSERT_TRUE(SetRegistryValue(store, "Settings", "UserName", name, true));
        ASSERT_TRUE(SetRegistryValue(store, "Settings", "Port Name", name, false));
        ASSERT_TRUE(SetRegistryValue(store, "Vell\\Settings", "Colours", std::span(layout)));
    }
    RegistryStore again(file());
    std::string text;
    EXPECT_TRUE(GetRegistryValue(again, "Settings", "UserName", text));
    EXPECT_EQ(text, name);
    EXPECT_TRUE(GetRegistryValue(again, "Settings", "Port Name", text));
    EXPECT_EQ(text, name);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(GetRegistryValue(again, "Vell\\Settings", "Colours", bytes));
    EXPECT_EQ(bytes, layout);
    // The binary text is stored as its code-page bytes and one 0 byte.
    EXPECT_TRUE(GetRegistryValue(again, "Settings", "UserName", bytes));
    // The nine UTF-8 bytes of name come back as six: C3 A9 has become E9, and E2 82 AC has become
    // 80.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'J', 'o', 's', 0xE9, ' ', 0x80}));
}

TEST_F(RegistryStoreTest, LongValuesAreKept) {
    std::string info(2048, 'x');
    // A letter every 64 places, 32 in all: A to Z, then from place 1664 A to F. A piece lost or
    // moved would show, which it would not in a plain run of x.
    for (std::size_t i = 0; i < info.size(); i += 64) info[i] = 'A' + char(i / 64 % 26);
    std::vector<uint8_t> blob(2048);
    // As 7 is odd, the low byte takes all 256 values before it repeats, so every byte value is
    // stored, zero and the control characters among them.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7);
    {
        RegistryStore store(file());
        CreateRegistryKey(store, "Settings");
        ASSERT_TRUE(SetRegistryValue(store, "Settings", "UserInfo", info, true));
        ASSERT_TRUE(SetRegistryValue(store, "Settings", "Blob", std::span(blob)));
    }
    RegistryStore again(file());
    std::string text;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(GetRegistryValue(again, "Settings", "UserInfo", text));
    EXPECT_EQ(text, info);
    EXPECT_TRUE(GetRegistryValue(again, "Settings", "Blob", bytes));
    EXPECT_EQ(bytes, blob);
}

TEST_F(RegistryStoreTest, MissingOrWrongValuesFail) {
    RegistryStore store(file());
    CreateRegistryKey(store, "Input");
    ASSERT_TRUE(SetRegistryValue(store, "Input", "Name", "abc", false));
    const std::vector<uint8_t> raw = {1, 2, 3};
    ASSERT_TRUE(SetRegistryValue(store, "Input", "Raw", std::span(raw)));

    // Starts at 7 to show that a failed read sets the number to 0 rather than leaving the old one;
    // the text below starts as "old" for the same reason.
    int32_t n = 7;
    EXPECT_FALSE(GetRegistryValue(store, "Input", "Missing", n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(GetRegistryValue(store, "Nowhere", "Port ID", n));
    EXPECT_FALSE(GetRegistryValue(store, "Input", "Name", n)) << "a text is no number";
    EXPECT_FALSE(GetRegistryValue(store, "Input", "Raw", n)) << "bytes are no number";
    std::string text = "old";
    EXPECT_FALSE(GetRegistryValue(store, "Input", "Missing", text));
    EXPECT_EQ(text, "");
}

TEST_F(RegistryStoreTest, KeysMustExistBeforeWriting) {
    RegistryStore store(file());
    std::string defaultValue;
    EXPECT_FALSE(GetRegistryValue(store, "Window", "", defaultValue));
    EXPECT_FALSE(SetRegistryValue(store, "Window", "Left", 10)) << "the key is not created";
    int32_t n = 0;
    // The refused write must not have left the value behind or made the key on the way.
    EXPECT_FALSE(GetRegistryValue(store, "Window", "Left", n));

    EXPECT_TRUE(CreateRegistryKey(store, "Window"));
    EXPECT_TRUE(GetRegistryValue(store, "Window", "", defaultValue));
    EXPECT_TRUE(SetRegistryValue(store, "Window", "Left", 10));
    EXPECT_TRUE(CreateRegistryKey(store, "Window")) << "an existing key stays as it is";
    EXPECT_TRUE(GetRegistryValue(store, "Window", "Left", n));
    EXPECT_EQ(n, 10);
}

TEST_F(RegistryStoreTest, AWriteThatCantReachTheFileIsReported) {
    // The store's folder would have to be made inside a plain file.
    QFile blocker(dir.filePath("blocker"));
    // A plain file where a folder is needed stops root as well, which a folder without write
    // permission would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryStore store(dir.filePath("blocker/Quillmoor/Rigwright.conf"));
    EXPECT_FALSE(CreateRegistryKey(store, "Window"));
    EXPECT_FALSE(SetRegistryValue(store, "Window", "Left", 10));
}

namespace {

// The file's mode bits (Qt's "user" bits say what the running user may do, and root
// may write anything).
QFile::Permissions Mode(const QString& path) {
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// The marker tells a file that can't be opened from an empty one.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// A failed ASSERT leaves only this helper, not the test that called it; the void return type is
// what allows ASSERT here.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(RegistryStoreTest, ADamagedFileIsKeptAsideOnceAsFoundBeforeItIsRewritten) {
    // The zeros are added as a QByteArray of length 2, since a literal turned into one ends at its
    // first NUL. In the last case z is no hex digit, so the escape stops at 01.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"bytes that are not UTF-8", "[Settings]\n@=\nUserName=\xff\xfe\x41\n"},
        {"a NUL in a value", QByteArray("[Multi]\n@=\nTxRate=1") + QByteArray(2, '\0') + "\n"},
        {"a control character", "[Input]\n@=\nPort Name=a\x01z\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath("Rigwright.conf");
        Write(path, c.bytes);
        // Takes the first name for a copy, so the store has to go on to ".damaged2" and leave this
        // one as it is.
        Write(path + ".damaged", "an earlier one");
        RegistryStore store(path);
        int32_t n = 0;
        // The result doesn't matter; the call makes the store read the damaged file before
        // anything is written.
        GetRegistryValue(store, "Multi", "TxRate", n);
        EXPECT_EQ(Contents(path), c.bytes) << "reading changes nothing";
        EXPECT_TRUE(store.DamagedCopy().isEmpty());

        // Two writes in a row: only the first finds the damaged file, so there must be one copy
        // and no ".damaged3".
        ASSERT_TRUE(CreateRegistryKey(store, "Window"));
        ASSERT_TRUE(SetRegistryValue(store, "Window", "Left", 10));
        EXPECT_EQ(store.DamagedCopy(), path + ".damaged2");
        EXPECT_EQ(Contents(path + ".damaged2"), c.bytes) << "the file as found";
        EXPECT_EQ(Contents(path + ".damaged"), "an earlier one");
        EXPECT_FALSE(QFile::exists(path + ".damaged3")) << "once";
        // Takes away the owner's read and write bits, and the user bits that only tell what the
        // running user may do. Anything left would be access for others or an execute bit.
        EXPECT_EQ(QFile::permissions(path + ".damaged2") &
                      ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions())
            << "private, as the settings may be";

        RegistryStore again(path);
        // Works without making the key again, so Window must have reached the rewritten file.
        ASSERT_TRUE(SetRegistryValue(again, "Window", "Top", 5));
        EXPECT_TRUE(again.DamagedCopy().isEmpty()) << "what the store wrote is not damaged";
    }
}

TEST_F(RegistryStoreTest, AReadOnlyFileIsNeitherWrittenNorMadeWritable) {
    {
        RegistryStore store(file());
        ASSERT_TRUE(CreateRegistryKey(store, "Window"));
    }
    const QByteArray before = Contents(file());
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file(), readOnly));
    {
        RegistryStore store(file());
        // File permissions alone wouldn't ensure this: root may write a read-only file, and anyone
        // who may write the folder can put a new file in its place. The store has to heed the mode
        // itself.
        EXPECT_FALSE(SetRegistryValue(store, "Window", "Left", 10));
        EXPECT_FALSE(CreateRegistryKey(store, "Input"));
    }
    EXPECT_EQ(Mode(file()), readOnly);
    EXPECT_EQ(Contents(file()), before);
}

// What another user can put at the file's name when the program runs as root with her
// HOME: a link to a file only root may read, a FIFO, a device. None is read, written or
// replaced, and the store never waits on a FIFO.
TEST_F(RegistryStoreTest, ALinkAFifoOrADeviceAtTheNameIsNeitherReadNorWritten) {
    namespace fs = std::filesystem;
    const std::string name = QFile::encodeName(file()).toStdString();
    const std::string secret = QFile::encodeName(dir.filePath("secret")).toStdString();
    // A spare FIFO for the cases that have none at the store's name, as the waiting helper below
    // is given one each time.
    const std::string fifo = QFile::encodeName(dir.filePath("fifo")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto put = [&](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QByteArray secretText = "[Window]\nTop=7\n";
    // The text holds the very value the store is asked for, and the running user may read the
    // file. So the mode doesn't keep the store out here; it has to refuse the link itself.
    put(dir.filePath("secret"), secretText);
    ::chmod(secret.c_str(), 0600);
    const struct {
        const char* what;
        bool fifo;
        std::function<void()> make;
    } cases[] = {
        {"a link to a root-only file", false, [&] { fs::create_symlink(secret, name); }},
        {"a FIFO", true, [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
        {"a device", false,
         [&] {
             // Making a device node takes root; anyone else gets a link to the null device
             // instead.
             if (::geteuid() == 0)
                 ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             else
                 fs::create_symlink("/dev/null", name);
         }},
    };
    for (const auto& c : cases) {
        c.make();
        // Looks at the name itself without following a link, so a link replaced by a plain file
        // would be noticed. Taken after make, as the type depends on the case and on the user.
        const fs::file_type before = fs::symlink_status(name).type();
        int32_t top = 0;
        // Both start as true, the wrong answer, so the store has to report each failure for the
        // case to pass.
        bool read = true, created = true;
        const bool ended = test::EndsWithoutAWriter(
            [&] {
                RegistryStore store(file());
                read = GetRegistryValue(store, "Window", "Top", top);
                created = CreateRegistryKey(store, "Input");
            },
            c.fifo ? name : fifo);
        EXPECT_TRUE(ended) << c.what << ": the store waited on it";
        EXPECT_FALSE(read) << c.what << ": read through it";
        EXPECT_FALSE(created) << c.what << ": written";
        EXPECT_EQ(fs::symlink_status(name).type(), before) << c.what << ": replaced";
        EXPECT_EQ(Contents(dir.filePath("secret")), secretText) << c.what;
        // Removes the link and not what it points to, which frees the name for the next case and
        // keeps the secret file.
        fs::remove(name);
    }
}

// Root saving the settings of the user whose HOME it runs with leaves the file hers.
TEST_F(RegistryStoreTest, AFileRewrittenByRootKeepsItsOwnerGroupAndMode) {
    std::string why;
    const auto users = test::RealUsers::Make(why);
    // Needs users the machine may not offer; why then says what was lacking.
    if (!users) GTEST_SKIP() << why;
    {
        RegistryStore store(file());
        ASSERT_TRUE(CreateRegistryKey(store, "Window"));
    }
    const QByteArray name = QFile::encodeName(file());
    // Owner, group and mode are set from outside after the store made the file. A rewrite that put
    // a new file in its place without carrying them over would leave root's own.
    ASSERT_EQ(::chown(name.constData(), users->owner.uid, users->band), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    {
        RegistryStore store(file());
        ASSERT_TRUE(SetRegistryValue(store, "Window", "Top", 5));
    }
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, users->owner.uid);
    EXPECT_EQ(st.st_gid, users->band);
    // The mask takes in the set-id and sticky bits too, so none of those may have been added.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Shows that the file was really rewritten: one left untouched would have kept its owner and
    // mode as well.
    RegistryStore again(file());
    int32_t top = 0;
    EXPECT_TRUE(GetRegistryValue(again, "Window", "Top", top));
    EXPECT_EQ(top, 5);
}
