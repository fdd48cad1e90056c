#pragma once
// The text a value control's label shows for a value: the value text of the patch data,
// called as ValueText(Value, TFormat, PType, 0).

#include <cstdint>
#include <functional>
#include <string>

namespace rw {

using LabelTextFunction =
    std::function<std::string(int32_t value, int16_t format, int16_t modelCode)>;

struct ValueTextContext;

// The function every new control takes: the patch data's value text, with the context below.
const LabelTextFunction& DefaultLabelText();

// What the labels' value text depends on besides the value (the sign of code 13, the
// decimal separator); the editor and the librarian window set it.
ValueTextContext& LabelTextContext();

} // namespace rw
