#pragma once
// The settings store that stands in for the registry root the program keeps its
// settings under. One INI file, one group per key ("Vell\Settings" becomes the group
// "Vell/Settings"), the value names unchanged. Numbers are stored as numbers, REG_SZ
// texts as text and REG_BINARY values as byte arrays with their final 0 byte, so every
// byte layout survives. A key exists once it holds its default value, written under
// the name "@" as in a registry export.
//
// The store never loses the file it found: one it can't read as written (bytes that are
// not UTF-8 text, control characters, lines it can't parse) is copied aside once, as it
// was found, before the first write rewrites it, and a file without write permission
// for its owner is never written, not even by root.
//
// The file is read and written only through filewriter/OwnFiles.h: a link, FIFO or
// device in its place is neither read nor written (the store is then empty and takes no
// writes), and a file rewritten keeps its owner, group and mode. QSettings itself works
// on a private copy, so it never opens or renames anything at the file's name.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QTemporaryDir>

class QSettings;

namespace rw {

class RegistryStore {
  public:
    // A store in the given INI file (the user's own is UsersSettingsFile()). QSettings's private
    // copy of it is kept below scratchIn, a folder of the program's own that a later start empties
    // should this one be killed; where that is empty, in the system's temporary folder.
    explicit RegistryStore(const QString& iniFile, const QString& scratchIn = {});
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    QSettings& Settings() { return *settings_; }
    QString FileName() const;
    // Whether a write may go to the file now: it is writable, and a damaged file has
    // been copied aside first (else nothing is written).
    bool ReadyToWrite();
    // Where the damaged file was copied; empty while none was.
    const QString& DamagedCopy() const { return damagedCopy_; }
    // The settings written so far, in the file; false when they could not be.
    bool Commit();

  private:
    QString path_;
    QTemporaryDir scratch_; // holds QSettings's private copy of the file
    bool refused_ = false;  // the file is not one to read or write
    std::unique_ptr<QSettings> settings_;
    QByteArray damaged_; // the file as found, while it waits to be copied aside
    QString damagedCopy_;
};

// ~/.config/Quillmoor/Rigwright.ini: an INI file in the user's configuration folder.
QString UsersSettingsFile();

// Each reader returns False (and leaves 0, "" or no bytes in value) when the key or the
// value is missing, empty, or of a kind the variable can't take. There is no length
// limit. valueName "" is the key's default value.
bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      int32_t& value);
// A text: REG_SZ as stored, REG_BINARY as Windows-1252 bytes, a number in decimal.
bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::string& value);
// The bytes of a REG_BINARY value (its final 0 byte dropped), or of a text in Windows-1252.
bool GetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::vector<uint8_t>& value);

// Each writer needs the key to exist (it is not created) and returns True only when the
// value has reached the file.
bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      int32_t value);
// A text, as REG_BINARY (Windows-1252 bytes and a final 0) or as REG_SZ.
bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::string_view text, bool binary);
// Raw bytes as REG_BINARY, followed by one 0 byte.
bool SetRegistryValue(RegistryStore& store, std::string_view subKey, std::string_view valueName,
                      std::span<const uint8_t> bytes);

// Creates the key (or leaves an existing one as it is). False when the store can't be
// written.
bool CreateRegistryKey(RegistryStore& store, std::string_view subKey);
// The same for several keys, written to the file in one go.
bool CreateRegistryKeys(RegistryStore& store, std::span<const std::string_view> subKeys);

} // namespace rw
