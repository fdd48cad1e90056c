#pragma once
// The display format codes: which codes have a rule, and which string table a
// list-valued code shows its values from. Shared by the value text and by the
// generator that checks the model data against it.

#include <functional>
#include <optional>

namespace rw {

// True for the 117 codes that have a rule (every other code shows the empty text).
bool IsFormatCode(int code);

// The control-change codes of the assign pages' CC knobs (800 + 16n and 800 + 12n).
bool IsControlChangeCode(int code);

// The string table whose entry v a list code shows; nothing for other codes.
std::optional<int> ListTableOfCode(int code);

// The largest value a code can show without a failed lookup, given the entry count
// of each string table; nothing when the code sets no such limit.
std::optional<long> LargestShownValue(int code, const std::function<int(int table)>& tableSize);

} // namespace rw
