#pragma once
// A label-text function that shows which arguments a control hands to the value text.

#include "controls/LabelText.h"

#include <string>

namespace rw::test {

inline LabelTextFunction FakeLabelText() {
    return [](int32_t value, int16_t format, int16_t model) {
        return std::to_string(value) + "/" + std::to_string(format) + "/" + std::to_string(model);
    };
}

} // namespace rw::test
