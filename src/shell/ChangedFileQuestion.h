#pragma once
// The question before a save over a file that changed on disk, or is gone, since the
// window read or last saved it: write it anyway, save it under another name, or save
// nothing. Every window that saves a file of its own asks it in these words.

#include <functional>
#include <string>

#include <QString>

#include "filewriter/FileStamp.h"

namespace rw {

// The answers to the question.
enum class ChangedFileAnswer { SaveAnyway, SaveAs, Cancel };

// Before a save over path, which stood as known when it was read or last saved: true
// when the save may go on. When the file is gone, another file, or of another size or time
// since (another program wrote, replaced or removed it), ask is given path and whether
// the file is gone, and decides; its SaveAs sets saveAs. Without a known stamp there is
// nothing to compare.
bool MayWriteOver(const std::string& path, const FileStamp& known, bool& saveAs,
                  const std::function<ChangedFileAnswer(const std::string& path, bool gone)>& ask);

// The question's text for the file at path, named with its folder; gone when it is no
// longer there.
QString ChangedOnDiskQuestion(const QString& path, bool gone);
// That question, in a box.
ChangedFileAnswer ChangedFileQuestion(const QString& path, bool gone);

} // namespace rw
