#include "controls/LabelText.h"

namespace rw {

const LabelTextFunction& DefaultLabelText() {
    static const LabelTextFunction text = [](int32_t value, int16_t, int16_t) {
        return std::to_string(value);
    };
    return text;
}

} // namespace rw
