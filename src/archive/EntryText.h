#pragma once
// The texts of an archive window's row.

#include <cstdint>
#include <string>

#include <QString>

namespace rw {

// The size with thousands separated by commas and " bytes" after it: "1,000 bytes".
QString SizeText(uint64_t size);

// "+" for an entry that needs a password, else nothing.
QString EncryptedMark(bool encrypted);

// An entry's name as the list shows it and the window it opens is called: the stored
// UTF-8 without control or direction-changing characters, which could hide its real
// ending.
QString EntryDisplayName(const std::string& name);

// An entry's path in its archive: its folder, "/" and its name, or the name alone at the
// top level ("more/inner6.syx", "set.syx").
std::string EntryPath(const std::string& directory, const std::string& name);

} // namespace rw
