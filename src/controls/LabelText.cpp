/*
 * Holds one ValueTextContext for the whole program and the default text function, which reads it
 * at each call, so changes reach later texts.
 */
#include "controls/LabelText.h"

#include "patchdata/ValueText.h"

namespace rw {

ValueTextContext& LabelTextContext() {
    static ValueTextContext context;
    return context;
}

const LabelTextFunction& DefaultLabelText() {
    static const LabelTextFunction text = [](int32_t value, int16_t format, int16_t modelCode) {
        return ValueText(value, format, modelCode, 0, LabelTextContext());
    };
    return text;
}

} // namespace rw
