#pragma once
// The write of a save a window makes (setsave/WriteAsking.h), asking and telling on the
// program's own boxes: the in-use question, the changed-on-disk question and the box of
// a failed save.

#include <cstdint>
#include <span>
#include <string>

#include "filewriter/FileStamp.h"
#include "setsave/WriteAsking.h"

namespace rw {

// The questions and the failed-save box, on the program's own boxes, that every window's
// write asks: one way from the writer's words to the boxes' for all of them.
const WriteAsks& BoxWriteAsks();

// Saves bytes at path; Written with stamp the file written's, SaveAs where the user
// chose another name, Nothing where nothing was written (the user was told why).
WriteEnd WriteAsking(const std::string& path, std::span<const uint8_t> bytes, FileStamp& stamp);

} // namespace rw
