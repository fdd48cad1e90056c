#pragma once
// The write of a save a window makes, and what it asks where another program has the
// file: one that uses it (a lock a write over the file itself must wait for) is named,
// and the user tries again, saves under another name or saves nothing; one that replaced
// it while the save went on brings the changed-on-disk question. The stamp kept is the
// written file's own, never one read by path afterwards. The windows ask in their own
// boxes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "filewriter/FileStamp.h"
#include "setsave/ChangedOnDisk.h"

namespace rw {

// The answers when another program uses the file.
enum class InUseAnswer { TryAgain, SaveAs, Cancel };

enum class WriteEnd { Written, SaveAs, Nothing };

// How the write asks and tells: the in-use question and a failure's box, each with the
// save's error text.
struct WriteAsks {
    std::function<InUseAnswer(const std::string& error)> inUse;
    ChangedFileAsk changed;
    std::function<void(const std::string& error)> failed;
};

// Saves bytes at path; Written with stamp the file written's, SaveAs where the user
// chose another name, Nothing where nothing was written (the user was told why).
WriteEnd WriteAsking(const std::string& path, std::span<const uint8_t> bytes, FileStamp& stamp,
                     const WriteAsks& asks);

} // namespace rw
