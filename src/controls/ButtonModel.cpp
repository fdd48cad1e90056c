#include "controls/ButtonModel.h"

namespace rw {

void ButtonModel::Press(bool leftButton) {
    if (!enabled_ || !leftButton) return;
    pressed_ = true;
    inside_ = true;
    down_ = true;
}

void ButtonModel::Move(bool leftButtonAlone, float x, float y) {
    if (!leftButtonAlone || !pressed_) return;
    const bool onFace = OnFace(x, y);
    if (!onFace && inside_) {
        down_ = false;
        inside_ = false;
    } else if (onFace && !inside_) {
        down_ = true;
        inside_ = true;
    }
}

bool ButtonModel::Release() {
    if (!enabled_) return false;
    down_ = false;
    const bool click = pressed_ && inside_;
    pressed_ = false;
    return click;
}

// The face decides, not the control: a host may make the control larger than its face.
bool ButtonModel::OnFace(float x, float y) const {
    return x >= 0 && x <= faceWidth_ && y >= 0 && y <= faceHeight_;
}

} // namespace rw
