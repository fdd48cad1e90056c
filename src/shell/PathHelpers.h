#pragma once
// Building paths, testing for files and folders, taking the name out of a path,
// cutting a fixed-length text at its NUL, and saving a text file. A bare name means a
// file in the program folder; "/" is the only separator.

#include <functional>
#include <optional>

#include <QString>

#include "filewriter/FileStamp.h"

namespace rw {

// The folder that holds the program; start-up (and tests) may name another one.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Name unchanged when no folder is given and it holds a "/"; otherwise the folder (the
// program folder when empty) with exactly one "/" before the name.
QString FullPath(const QString& name, const QString& folder = QString());

constexpr int16_t FileAttrNormal = 0;
constexpr int16_t FileAttrHidden = 2;
constexpr int16_t FileAttrDirectory = 16;

// True when FullPath(name, folder) is a normal file, or a hidden one (a dot name) with
// FileAttrHidden, or a folder with FileAttrDirectory.
bool FileExists(const QString& name, const QString& folder, int16_t attributes);

// The part after the last "/"; all of it when it has none.
QString FileTitle(const QString& path);

// The text before its first NUL character.
QString StripNul(const QString& text);

// The name as an absolute path, a relative one taken from the working folder, byte for
// byte as the name is.
QString AbsolutePath(const QString& name);

// Asks where to save a text file, starting from the given name; nothing on Cancel.
using TextFileChooser = std::function<std::optional<QString>(const QString& start)>;
void SetTextFileChooser(TextFileChooser chooser);
// Asks through the chooser in place, the text save dialog unless one was set.
std::optional<QString> ChooseTextFile(const QString& start);

// Writes text in Windows-1252, ending with one CR LF (added only when the text does not
// end with a line end). Asks for the name when fileName is empty or saveAs is set. The
// file is replaced only once the new one is complete; a failure shows the system's
// description and leaves the old file and fileName as they were. Where another program
// has the file, the user is asked as AskingWrite.h says. written, where given, gets the
// stamp of the file written.
// mayWrite, where given, is asked before each write to the name chosen: false saves
// nothing, and another set asks for another name.
using TextTargetCheck = std::function<bool(const QString& target, bool& another)>;
bool SaveTextFile(QString& fileName, const QString& text, bool saveAs, FileStamp* written = nullptr,
                  const TextTargetCheck& mayWrite = {});

} // namespace rw
