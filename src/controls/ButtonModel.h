#pragma once
// Press, move and release of a skinned push button, in twips of its face.

namespace rw {

class ButtonModel {
  public:
    ButtonModel(int faceWidth, int faceHeight) : faceWidth_(faceWidth), faceHeight_(faceHeight) {}

    void Press(bool leftButton);
    // A move counts only while the left button alone is held during a press.
    void Move(bool leftButtonAlone, float x, float y);
    // Any button; true when the release is a click.
    bool Release();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    bool ShowsDown() const { return down_; }

  private:
    bool OnFace(float x, float y) const;

    int faceWidth_;
    int faceHeight_;
    bool pressed_ = false;
    bool inside_ = false;
    bool enabled_ = true;
    bool down_ = false;
};

} // namespace rw
